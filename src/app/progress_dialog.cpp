/*
 * Shows a window-modal dialog with a label, a bar and a Cancel button while a command runs. Each
 * progress report with a known total moves the bar. Rejecting the dialog only emits
 * cancelRequested and leaves it open, so its owner has to close it another way once the command
 * has stopped.
 */
#include "app/progress_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int steps = 1000; // of the bar, whatever the command counts

} // namespace

ProgressDialog::ProgressDialog(QWidget *window, const QString &command) : QDialog(window)
{
    setWindowTitle(QApplication::applicationDisplayName());
    setWindowModality(Qt::WindowModal);
    m_label = new QLabel(QStringLiteral("%1 is running.").arg(command), this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 0);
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

void ProgressDialog::setProgress(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    m_bar->setRange(0, steps);
    // Multiplied before dividing, in 64 bits: 3 of 8 gives 3000 / 8 = 375, and a count past the
    // total stops at 1000.
    m_bar->setValue(int(qMin(done, total) * steps / total));
}

void ProgressDialog::reject()
{
    // The disabled button records that cancelling was asked for, so a second Esc emits nothing.
    if (!m_cancel->isEnabled())
        return;
    m_cancel->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelling…"));
    emit cancelRequested();
}
