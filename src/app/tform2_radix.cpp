/*
 * Converts the memo's text or changes how the window shows it when one of two colour pickers is
 * clicked. The checked radio button picks the group of actions, and CheckBox1 decides whether the
 * click converts text or does something else. While CheckBox1 is checked, each handler disables
 * its own picker and enables the other, so encoding and decoding take turns. The conversions all
 * go through convertText, and both font-size actions share m_fontSizeStep.
 */
#include "app/tform2.h"

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/memo.h"
#include "app/wait_cursor.h"
#include "encodings/hex_packing.h"
#include "encodings/radix.h"
#include "encodings/report.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

namespace {

constexpr QRgb encodedTextColor = 0xFFF00000;

} // namespace

// Reads the memo once and writes it back once, as one undo step; a memo that
// came back unchanged is left alone.
void TForm2::convertText(quantum::Conversion (*convert)(const QStringList &))
{
    const QStringList lines = Memo1->lines();
    const quantum::Conversion result = convert(lines);
    Memo1->setLinesIfChanged(lines, result.lines);
    // The counts are set even when the memo was left alone.
    setCounts(result.unitsRead, result.unitsWritten);
}

void TForm2::ColorPicker1Click()
{
    const WaitCursor busy;
    const bool encoding = CheckBox1->isChecked();
    if (RadioButton1->isChecked()) {
        if (encoding) {
            Memo1->setFontColor(encodedTextColor);
            convertText(quantum::encodeTriples);
        } else {
            Memo1->appendLines(
                quantum::reportLines(Memo1->lines(), QDateTime::currentDateTime(), QLocale()));
        }
    } else if (RadioButton2->isChecked()) {
        if (encoding) {
            convertText(quantum::encodeHex);
        } else {
            // The size is applied before the wrap is tested: from 26 the memo goes to 28 and 4 is
            // stored, so the next press shows 6.
            m_fontSizeStep += 2;
            Memo1->setFontSize(m_fontSizeStep);
            if (m_fontSizeStep > 26) // the next step up is 6
                m_fontSizeStep = 4;
        }
    } else if (RadioButton3->isChecked()) {
        if (encoding) {
            convertText(quantum::packHexLines);
        } else {
            Memo1->hide();
            Edit1->setMasked(true);
            Edit3->setMasked(true);
        }
    }
    // Does not depend on the radio buttons: the pickers swap even if none of them is checked.
    if (CheckBox1->isChecked()) {
        ColorPicker1->setEnabled(false);
        ColorPicker2->setEnabled(true);
        Label1->setText(statusSummary());
    }
}

void TForm2::ColorPicker2Click()
{
    const WaitCursor busy;
    const bool encoding = CheckBox1->isChecked();
    if (RadioButton1->isChecked()) {
        if (encoding)
            convertText(quantum::decodeTriples);
        else
            Memo1->setFontColor(ColorPicker2->color().rgba());
    } else if (RadioButton2->isChecked()) {
        if (encoding) {
            convertText(quantum::decodeHex);
        } else {
            // From 4 the memo goes to 2 and 32 is stored, so the next press down shows 30.
            m_fontSizeStep -= 2;
            Memo1->setFontSize(m_fontSizeStep);
            if (m_fontSizeStep < 4) // the next step down is 30
                m_fontSizeStep = 32;
        }
    } else if (RadioButton3->isChecked()) {
        if (encoding) {
            convertText(quantum::unpackSymbolLines);
            // Set here because the swap below, unlike the one in ColorPicker1Click, does not
            // refresh the label.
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
