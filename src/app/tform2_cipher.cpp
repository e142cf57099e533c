#include "app/tform2.h"

#include "app/edit_box.h"
#include "app/memo.h"
#include "app/wait_cursor.h"
#include "cipher/digit_groups.h"
#include "cipher/electron.h"
#include "cipher/key_schedule.h"
#include "cipher/mode_detection.h"
#include "cipher/photon.h"
#include "cipher/proton.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

constexpr QRgb red = 0xFFFF0000;
constexpr QRgb black = 0xFF000000;

const QString shortPassword = QStringLiteral("Password must be long, at least three characters");

} // namespace

void TForm2::SpeedButton1Click()
{
    const WaitCursor busy;
    quantum::WorkingState &s = state();
    closeFileList(70);
    s.zam = 71;
    s.test %= 1965;
    if (Edit1->text().size() < 3) {
        Label1->setText(shortPassword);
        return;
    }
    quantum::kural(s, Edit1->text());
    setStatusColor(red);
    SpeedButton1->setEnabled(false);
    SpeedButton2->setEnabled(true);

    const bool quantumNoise = CheckBox1->isChecked();
    const QStringList lines = Memo1->lines();
    if (RadioButton1->isChecked())
        Memo1->setLinesIfChanged(lines, quantum::kuralu(s, lines));
    else if (RadioButton2->isChecked())
        Memo1->setLinesIfChanged(lines, quantum::kurala(s, lines, quantumNoise));
    else if (RadioButton3->isChecked())
        Memo1->setLinesIfChanged(lines, quantum::kuralf(s, lines, quantumNoise));

    Label1->setText(statusSummary());
    Memo1->setFontColor(red);
}

void TForm2::SpeedButton2Click()
{
    const WaitCursor busy;
    quantum::WorkingState &s = state();
    s.test %= 2022;
    s.zam = 71;
    closeFileList(70);
    if (Edit1->text().size() < 3) {
        Label1->setText(shortPassword);
        return;
    }
    const QStringList lines = Memo1->lines();
    // Checking a button from here runs no click handler.
    if (const auto mode = quantum::format(s, lines)) {
        QRadioButton *button = *mode == quantum::CipherMode::Proton     ? RadioButton1
                               : *mode == quantum::CipherMode::Electron ? RadioButton2
                                                                        : RadioButton3;
        button->setChecked(true);
    }
    quantum::kural(s, Edit1->text());
    setStatusColor(red);
    SpeedButton2->setEnabled(false);
    SpeedButton1->setEnabled(true);
    quantum::hkon(s, s.xy + 1);

    if (RadioButton1->isChecked())
        Memo1->setLinesIfChanged(lines, quantum::bozalu(s, lines));
    else if (RadioButton2->isChecked())
        Memo1->setLinesIfChanged(lines, quantum::bozala(s, lines));
    else if (RadioButton3->isChecked())
        Memo1->setLinesIfChanged(lines, quantum::bozalf(s, lines));

    Label1->setText(statusSummary());
    Edit1->setEnabled(false);
    enableTimer1();
    Memo1->setFontColor(black);
}
