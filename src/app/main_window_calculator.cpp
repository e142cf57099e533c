#include "app/main_window.h"

#include "app/edit_box.h"
#include "app/message_box.h"
#include "calculator/modular_power.h"

#include <QLabel>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Enter in one box raises the other box's number to the power of this box's
// number and writes the result into the other box.
void MainWindow::computePower(EditBox *baseBox, EditBox *exponentBox)
{
    setStatusColor(0xFF000F00);
    const qint64 base = quantum::readNumber(baseBox->text());
    const qint64 exponent = quantum::readNumber(exponentBox->text());
    const qint64 result = quantum::modularPower(base, exponent, quantum::calculatorPrime);
    baseBox->setText(QString::number(result));
    statusLine->setText(quantum::powerSummary(base, exponent, result));
    if (!m_explanationShown) {
        MessageBox::show(quantum::powerExplanation() + statusLine->text());
        m_explanationShown = true;
    }
}

void MainWindow::passwordBoxKeyPressed(int key)
{
    if (isEnter(key))
        computePower(fileNameBox, passwordBox);
}

void MainWindow::fileNameBoxKeyPressed(int key)
{
    if (isEnter(key))
        computePower(passwordBox, fileNameBox);
}
