/*
 * Carries out clicks on the two colour strips. The checked mode button picks the action, and
 * quantumBox decides whether it converts the whole text through convertText or does something
 * simpler, such as changing how the text is shown. After a finished conversion each strip disables
 * itself and enables the other, so that encoding and decoding take turns.
 */
#include "app/main_window.h"

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/text_area.h"
#include "app/wait_cursor.h"
#include "encodings/hex_packing.h"
#include "encodings/radix.h"
#include "encodings/report.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include <utility>

namespace {

constexpr QRgb encodedTextColor = 0xFFF00000;

} // namespace

// Reads the text area once and writes it back once, as one undo step; a text area that
// came back unchanged is left alone, and so is one whose conversion was cancelled.
bool MainWindow::convertText(quantum::Conversion (*convert)(const QStringList &))
{
    quantum::Conversion result;
    std::optional<QStringList> replacement;
    const auto work = [&](const QStringList &lines, const CommandProgress &) {
        // The lines are moved out to become the replacement, while the two counts stay in result
        // for setCounts below.
        result = convert(lines);
        return std::exchange(result.lines, {});
    };
    if (!convertInBackground(QStringLiteral("The conversion"), work, replacement))
        return false;
    showReplacement(replacement);
    // Reached also when the conversion changed nothing, so the counts describe the latest finished
    // run.
    setCounts(result.unitsRead, result.unitsWritten);
    return true;
}

void MainWindow::upperStripClicked()
{
    const WaitCursor busy;
    const bool encoding = quantumBox->isChecked();
    if (protonButton->isChecked()) {
        if (encoding) {
            if (!convertText(quantum::encodeTriples))
                return;
            textArea->setFontColor(encodedTextColor);
        } else {
            textArea->appendLines(
                quantum::reportLines(textArea->lines(), QDateTime::currentDateTime(), QLocale()));
        }
    } else if (electronButton->isChecked()) {
        if (encoding) {
            if (!convertText(quantum::encodeHex))
                return;
        } else {
            // The size is set before the wrap: from 26 the step becomes 28, which is shown, and 4
            // is stored, so the next click shows 6.
            m_fontSizeStep += 2;
            textArea->setFontSize(m_fontSizeStep);
            if (m_fontSizeStep > 26) // the next step up is 6
                m_fontSizeStep = 4;
        }
    } else if (photonButton->isChecked()) {
        if (encoding) {
            if (!convertText(quantum::packHexLines))
                return;
        } else {
            // The lower strip undoes all three in the same mode.
            textArea->hide();
            passwordBox->setMasked(true);
            fileNameBox->setMasked(true);
        }
    }
    // A cancelled conversion has returned before this point, leaving both strips and the status
    // line as they were.
    if (quantumBox->isChecked()) {
        upperStrip->setEnabled(false);
        lowerStrip->setEnabled(true);
        statusLine->setText(statusSummary());
    }
}

void MainWindow::lowerStripClicked()
{
    const WaitCursor busy;
    const bool encoding = quantumBox->isChecked();
    if (protonButton->isChecked()) {
        if (encoding) {
            if (!convertText(quantum::decodeTriples))
                return;
        } else {
            // The colour is the one the strip itself reports, so it is the lower strip that
            // colours the text, and the upper one that appends the report.
            textArea->setFontColor(lowerStrip->color().rgba());
        }
    } else if (electronButton->isChecked()) {
        if (encoding) {
            if (!convertText(quantum::decodeHex))
                return;
        } else {
            // From 4 the step becomes 2, which is shown, and 32 is stored, so the next click shows
            // 30.
            m_fontSizeStep -= 2;
            textArea->setFontSize(m_fontSizeStep);
            if (m_fontSizeStep < 4) // the next step down is 30
                m_fontSizeStep = 32;
        }
    } else if (photonButton->isChecked()) {
        if (encoding) {
            if (!convertText(quantum::unpackSymbolLines))
                return;
            statusLine->setText(statusSummary());
        } else {
            textArea->show();
            passwordBox->setMasked(false);
            fileNameBox->setMasked(false);
        }
    }
    if (quantumBox->isChecked()) {
        lowerStrip->setEnabled(false);
        upperStrip->setEnabled(true);
    }
}
