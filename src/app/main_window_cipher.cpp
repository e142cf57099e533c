#include "app/main_window.h"

#include "app/edit_box.h"
#include "app/text_area.h"
#include "app/wait_cursor.h"
#include "cipher/commands.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

constexpr QRgb red = 0xFFFF0000;
constexpr QRgb black = 0xFF000000;

const QString shortPassword = QStringLiteral("Password must be long, at least three characters");

} // namespace

quantum::CipherMode MainWindow::checkedMode() const
{
    if (protonButton->isChecked())
        return quantum::CipherMode::Proton;
    if (photonButton->isChecked())
        return quantum::CipherMode::Photon;
    return quantum::CipherMode::Electron;
}

void MainWindow::encryptClicked()
{
    const WaitCursor busy;
    closeFileList(70);
    const QStringList lines = textArea->lines();
    const quantum::CipherOutcome outcome = quantum::encrypt(
        m_cipher, checkedMode(), passwordBox->text(), lines, quantumBox->isChecked());
    if (outcome.refused) {
        statusLine->setText(shortPassword);
        return;
    }
    setStatusColor(red);
    encryptButton->setEnabled(false);
    decryptButton->setEnabled(true);
    textArea->setLinesIfChanged(lines, outcome.lines);
    setCounts(outcome.unitsRead, outcome.unitsWritten);
    statusLine->setText(statusSummary());
    textArea->setFontColor(red);
}

void MainWindow::decryptClicked()
{
    const WaitCursor busy;
    closeFileList(70);
    const QStringList lines = textArea->lines();
    const quantum::CipherOutcome outcome =
        quantum::decrypt(m_cipher, passwordBox->text(), lines, checkedMode());
    if (outcome.refused) {
        statusLine->setText(shortPassword);
        return;
    }
    // Checking a button from here runs no click handler.
    QRadioButton *modeButton = outcome.mode == quantum::CipherMode::Proton     ? protonButton
                               : outcome.mode == quantum::CipherMode::Electron ? electronButton
                                                                               : photonButton;
    modeButton->setChecked(true);
    setStatusColor(red);
    decryptButton->setEnabled(false);
    encryptButton->setEnabled(true);
    textArea->setLinesIfChanged(lines, outcome.lines);
    setCounts(outcome.unitsRead, outcome.unitsWritten);
    statusLine->setText(statusSummary());
    passwordBox->setEnabled(false);
    startPasswordLock();
    textArea->setFontColor(black);
}
