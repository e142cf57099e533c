/*
 * Runs the two cipher commands on the lines of the text area. Each passes the password, the mode
 * and the shared m_cipher to the cipher code and gets an outcome back. A refusal changes only the
 * status text; otherwise the new lines, counts and colours are shown and the opposite command
 * becomes the available one.
 */
#include "app/tform2.h"

#include "app/edit_box.h"
#include "app/memo.h"
#include "app/wait_cursor.h"
#include "cipher/commands.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

constexpr QRgb red = 0xFFFF0000;
constexpr QRgb black = 0xFF000000;

// Shown for every refused outcome; the length itself is not tested here.
const QString shortPassword = QStringLiteral("Password must be long, at least three characters");

} // namespace

quantum::CipherMode TForm2::checkedMode() const
{
    if (RadioButton1->isChecked())
        return quantum::CipherMode::Proton;
    if (RadioButton3->isChecked())
        return quantum::CipherMode::Photon;
    // Electron is the fallback, so it also applies if no button is checked.
    return quantum::CipherMode::Electron;
}

void TForm2::SpeedButton1Click()
{
    const WaitCursor busy;
    closeFileList(70);
    // Kept for two uses: as the cipher's input and as the old text that setLinesIfChanged receives
    // beside the new.
    const QStringList lines = Memo1->lines();
    const quantum::CipherOutcome outcome =
        quantum::encrypt(m_cipher, checkedMode(), Edit1->text(), lines, CheckBox1->isChecked());
    if (outcome.refused) {
        Label1->setText(shortPassword);
        return;
    }
    setStatusColor(red);
    // Keeps a second click from encrypting the result again.
    SpeedButton1->setEnabled(false);
    SpeedButton2->setEnabled(true);
    Memo1->setLinesIfChanged(lines, outcome.lines);
    setCounts(outcome.unitsRead, outcome.unitsWritten);
    // Must follow both the new lines and setCounts, as statusSummary reads both.
    Label1->setText(statusSummary());
    Memo1->setFontColor(red);
}

void TForm2::SpeedButton2Click()
{
    const WaitCursor busy;
    closeFileList(70);
    const QStringList lines = Memo1->lines();
    const quantum::CipherOutcome outcome =
        quantum::decrypt(m_cipher, Edit1->text(), lines, checkedMode());
    if (outcome.refused) {
        Label1->setText(shortPassword);
        return;
    }
    // Checking a button from here runs no click handler.
    QRadioButton *modeButton = outcome.mode == quantum::CipherMode::Proton     ? RadioButton1
                               : outcome.mode == quantum::CipherMode::Electron ? RadioButton2
                                                                               : RadioButton3;
    // The mode comes from the outcome and may differ from the button checked before.
    modeButton->setChecked(true);
    setStatusColor(red);
    SpeedButton2->setEnabled(false);
    SpeedButton1->setEnabled(true);
    Memo1->setLinesIfChanged(lines, outcome.lines);
    setCounts(outcome.unitsRead, outcome.unitsWritten);
    Label1->setText(statusSummary());
    // Disabled until Timer1Timer enables it, so the timer start below belongs to this line; if the
    // timer already runs, only its remaining time applies.
    Edit1->setEnabled(false);
    enableTimer1();
    Memo1->setFontColor(black);
}
