/*
 * Gives the window's controls their tool tips. Most are fixed strings set once, but what a colour
 * strip does depends on the mode and on quantumBox, so each strip gets a callback that builds its
 * tip when called. That callback is stripToolTip, whose branches mirror those of the strips' click
 * handlers and have to be changed together with them.
 */
#include "app/main_window.h"

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// In English, as the window's messages are, whatever the captions' language.
void MainWindow::setUpToolTips()
{
    protonButton->setToolTip(
        QStringLiteral("Proton: encrypts any text into a short ciphertext of characters beyond "
                       "Latin-1"));
    electronButton->setToolTip(
        QStringLiteral("Electron: encrypts any text into Base64 letters and digits"));
    photonButton->setToolTip(
        QStringLiteral("Photon: encrypts Latin-1 text into hexadecimal digits"));
    encryptButton->setToolTip(
        QStringLiteral("Encrypt every line of the text with the password in the chosen mode"));
    // The limits are plain words here, tied to no constant, so a change to the password rules has
    // to be repeated in this text.
    passwordBox->setToolTip(
        QStringLiteral("The password: at least three characters, of which the first 17 count. "
                       "Enter computes a modular power with the file name"));
    decryptButton->setToolTip(QStringLiteral(
        "Decrypt every line of the text with the password; the mode is read from the text"));
    openButton->setToolTip(
        QStringLiteral("Open the named file, or list the saved files when there is none"));
    fileNameBox->setToolTip(
        QStringLiteral("The name of the file to save or open, without folder or extension"));
    saveButton->setToolTip(QStringLiteral("Save the text in a file of this name"));
    // The tip describes both states because it is not set again when the box is toggled.
    quantumBox->setToolTip(
        QStringLiteral("Checked: Electron and Photon add random noise, so that equal lines "
                       "encrypt differently, and the colour strips convert the text. "
                       "Unchecked: the password is masked and the strips change how the text "
                       "is shown"));
    statusLine->setToolTip(
        QStringLiteral("What the last command did: lines, and characters read and written"));
    copyButton->setToolTip(QStringLiteral("Copy the whole text to the clipboard"));
    clearButton->setToolTip(QStringLiteral("Remove the whole text"));
    pasteButton->setToolTip(QStringLiteral("Paste the clipboard's text at the cursor"));
    paletteList->setToolTip(
        QStringLiteral("Click a character to add it to the password or the text, whichever had "
                       "the focus last"));
    fileList->setToolTip(QStringLiteral("The saved files: click one to open it"));
    textArea->setToolTip(
        QStringLiteral("The text: each line is encrypted and decrypted on its own"));
    // The strip is captured by value, as the loop variable is gone by the time the callback runs.
    // The buttons are read on each call, so a change of mode needs no new tip.
    for (ColorPicker *strip : {upperStrip, lowerStrip})
        strip->setToolTipText(
            [this, strip](const QColor &band) { return stripToolTip(strip, band); });
}

// As upperStripClicked and lowerStripClicked choose, by the mode and the
// "Quantum" box.
QString MainWindow::stripToolTip(const ColorPicker *strip, const QColor &band) const
{
    // Any strip other than upperStrip is taken for the lower one.
    const bool upper = strip == upperStrip;
    const QString name = ColorPicker::bandName(band);
    QString runs;
    // With the box checked, the upper strip encodes and the lower one reverses the same mode's
    // encoding. The last branch stands for Photon, being what is left when neither Proton nor
    // Electron is checked.
    if (quantumBox->isChecked()) {
        if (protonButton->isChecked())
            runs = upper ? QStringLiteral("Base64, three digits per character")
                         : QStringLiteral("back from Base64 triples");
        else if (electronButton->isChecked())
            runs = upper ? QStringLiteral("hexadecimal, two digits per character")
                         : QStringLiteral("back from hexadecimal");
        else
            runs = upper ? QStringLiteral("pack hexadecimal pairs into one symbol each")
                         : QStringLiteral("unpack symbols into hexadecimal");
    } else {
        // Only the lower strip in Proton mode uses the band's colour, so only its text names the
        // colour again at the end.
        if (protonButton->isChecked())
            runs = upper ? QStringLiteral("append a report")
                         : QStringLiteral("set the text colour to ") + name;
        else if (electronButton->isChecked())
            runs = upper ? QStringLiteral("larger text") : QStringLiteral("smaller text");
        else
            runs = upper ? QStringLiteral("hide the text") : QStringLiteral("show the text");
    }
    // The name must not be empty, since its first letter is read to be capitalised. A band named
    // "red" on the upper strip, with Electron checked and the box unchecked, would give "Red band:
    // larger text".
    return name.at(0).toUpper() + name.mid(1) + QStringLiteral(" band: ") + runs;
}
