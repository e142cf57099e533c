#include "app/progress_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int steps = 1000; // of the bar, whatever the command counts

} // namespace

ProgressDialog::ProgressDialog(QWidget *window, const QString &command, qint64 units)
    : QDialog(window), m_units(units)
{
    setWindowTitle(QApplication::applicationDisplayName());
    setWindowModality(Qt::WindowModal);
    m_label = new QLabel(QStringLiteral("%1 is running.").arg(command), this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, units > 0 ? steps : 0); // no end known: the bar just moves
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressDialog::reject);
    setMinimumWidth(320);
}

void ProgressDialog::setDone(qint64 units)
{
    if (m_units > 0)
        m_bar->setValue(int(qMin(units, m_units) * steps / m_units));
}

void ProgressDialog::reject()
{
    if (!m_cancel->isEnabled())
        return;
    m_cancel->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelling…"));
    emit cancelRequested();
}
