#include "app/tform2.h"

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/memo.h"
#include "app/wait_cursor.h"
#include "encodings/memo_packing.h"
#include "encodings/radix.h"
#include "encodings/report.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

namespace {

constexpr QRgb encodedTextColor = 0xFFF00000;

// Reads the memo once and writes it back once, as one undo step; a memo that
// came back unchanged is left alone.
template <typename Convert> void convertMemo(Memo *memo, Convert convert)
{
    const QStringList lines = memo->lines();
    memo->setLinesIfChanged(lines, convert(lines));
}

} // namespace

void TForm2::ColorPicker1Click()
{
    const WaitCursor busy;
    auto &s = state();
    const bool encoding = CheckBox1->isChecked();
    if (RadioButton1->isChecked()) {
        if (encoding) {
            Memo1->setFontColor(encodedTextColor);
            convertMemo(Memo1, [&](const QStringList &l) { return quantum::base64(s, l); });
        } else {
            Memo1->appendLines(
                quantum::rapor(Memo1->lines(), QDateTime::currentDateTime(), QLocale()));
        }
    } else if (RadioButton2->isChecked()) {
        if (encoding) {
            convertMemo(Memo1, [&](const QStringList &l) { return quantum::baseFF(s, l); });
        } else {
            s.tur += 2;
            Memo1->setFontSize(s.tur);
            if (s.tur > 26) // the next step up is 6
                s.tur = 4;
        }
    } else if (RadioButton3->isChecked()) {
        if (encoding) {
            convertMemo(Memo1, [&](const QStringList &l) { return quantum::net(s, l, 1); });
        } else {
            Memo1->hide();
            Edit1->setMasked(true);
            Edit3->setMasked(true);
        }
    }
    if (CheckBox1->isChecked()) {
        ColorPicker1->setEnabled(false);
        ColorPicker2->setEnabled(true);
        Label1->setText(statusSummary());
    }
}

void TForm2::ColorPicker2Click()
{
    const WaitCursor busy;
    auto &s = state();
    const bool encoding = CheckBox1->isChecked();
    if (RadioButton1->isChecked()) {
        if (encoding)
            convertMemo(Memo1, [&](const QStringList &l) { return quantum::base256(s, l); });
        else
            Memo1->setFontColor(ColorPicker2->color().rgba());
    } else if (RadioButton2->isChecked()) {
        if (encoding) {
            convertMemo(Memo1, [&](const QStringList &l) { return quantum::FFbase(s, l); });
        } else {
            s.tur -= 2;
            Memo1->setFontSize(s.tur);
            if (s.tur < 4) // the next step down is 30
                s.tur = 32;
        }
    } else if (RadioButton3->isChecked()) {
        if (encoding) {
            convertMemo(Memo1, [&](const QStringList &l) { return quantum::net(s, l, 2); });
            Label1->setText(statusSummary());
        } else {
            Memo1->show();
            Edit1->setMasked(false);
            Edit3->setMasked(false);
        }
    }
    if (CheckBox1->isChecked()) {
        ColorPicker2->setEnabled(false);
        ColorPicker1->setEnabled(true);
    }
}
