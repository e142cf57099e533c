#include "app/main_window.h"

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/shapes.h"
#include "app/text_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <iterator>

namespace {

// A colour strip acts as a command button, and screen readers can press it.
class ColorPickerInterface : public QAccessibleWidget {
public:
    explicit ColorPickerInterface(ColorPicker *picker)
        : QAccessibleWidget(picker, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        auto *picker = static_cast<ColorPicker *>(widget());
        if (actionName == pressAction() && picker->isEnabled())
            emit picker->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

// Qt presents a plain widget as a filler, which screen readers pass over. A
// frame that names a group of controls is presented as a group, a red line as a
// separator and a colour strip as a button.
QAccessibleInterface *shapeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("ColorPicker"))
        return new ColorPickerInterface(static_cast<ColorPicker *>(object));
    if (className == QLatin1String("Line"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Separator);
    if (className == QLatin1String("Frame")) {
        auto *frame = static_cast<QWidget *>(object);
        if (!frame->accessibleName().isEmpty())
            return new QAccessibleWidget(frame, QAccessible::Grouping);
    }
    return nullptr;
}

void describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

} // namespace

// The names are fixed English words, independent of the captions, so a screen
// reader says "Decrypt" for the "Dencrypt" button and "Quantum" without the
// flag. The status line keeps its text as its name: that is what it says.
void MainWindow::setUpAccessibility()
{
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        QAccessible::installFactory(shapeInterface);
        factoryInstalled = true;
    }

    describe(modeFrame, QStringLiteral("Cipher mode"),
             QStringLiteral("The mode in which Encrypt enciphers the text"));
    describe(protonButton, QStringLiteral("Proton"),
             QStringLiteral("Cipher mode: a short ciphertext of characters beyond Latin-1"));
    describe(electronButton, QStringLiteral("Electron"),
             QStringLiteral("Cipher mode: a ciphertext of Base64 letters and digits"));
    describe(photonButton, QStringLiteral("Photon"),
             QStringLiteral("Cipher mode for Latin-1 text: a ciphertext of hexadecimal digits"));

    describe(commandFrame, QStringLiteral("Encryption"),
             QStringLiteral("The password and the commands that encrypt and decrypt the text"));
    describe(encryptButton, QStringLiteral("Encrypt"),
             QStringLiteral("Encrypts every line of the text with the password in the chosen "
                            "mode"));
    describe(passwordBox, QStringLiteral("Password"),
             QStringLiteral("The password, at least three characters; Enter computes a modular "
                            "power with the file name box"));
    describe(decryptButton, QStringLiteral("Decrypt"),
             QStringLiteral("Decrypts every line of the text with the password; the mode is "
                            "recognised from the text"));

    describe(fileFrame, QStringLiteral("Text file"),
             QStringLiteral("Saves the text to a file in your data folder and opens it again"));
    describe(openButton, QStringLiteral("Open"),
             QStringLiteral("Opens the named file, or lists the saved files when there is none "
                            "of that name"));
    describe(fileNameBox, QStringLiteral("File name"),
             QStringLiteral("The name of the file to save or open, without folder or "
                            "extension; Enter computes a modular power with the password box"));
    describe(saveButton, QStringLiteral("Save"),
             QStringLiteral("Saves the text to the named file; an existing file is not "
                            "overwritten"));

    describe(quantumBox, QStringLiteral("Quantum"),
             QStringLiteral("Checked: the password is shown, Electron and Photon add random "
                            "noise, and the colour strips convert the text. Unchecked: the "
                            "password is masked and hidden for three seconds, and the strips "
                            "change how the text is shown"));
    statusLine->setAccessibleDescription(
        QStringLiteral("Status: messages and character counts of the last command"));

    describe(copyButton, QStringLiteral("Copy"),
             QStringLiteral("Copies the whole text to the clipboard"));
    describe(clearButton, QStringLiteral("Clear"), QStringLiteral("Removes the whole text"));
    describe(pasteButton, QStringLiteral("Paste"),
             QStringLiteral("Pastes the clipboard's text at the cursor"));

    describe(paletteList, QStringLiteral("Character palette"),
             QStringLiteral("Characters the keyboard may lack; Enter or a click inserts one into "
                            "the password or the text, whichever had the focus last"));
    describe(upperStrip, QStringLiteral("Encode"),
             QStringLiteral("Encodes the text into a transport form that Decode turns back. "
                            "With Quantum unchecked: appends a report in Proton, enlarges the "
                            "font in Electron, hides the text in Photon"));
    describe(lowerStrip, QStringLiteral("Decode"),
             QStringLiteral("Turns the transport form of Encode back into text. With Quantum "
                            "unchecked: colours the text in Proton, shrinks the font in "
                            "Electron, shows the text again in Photon"));
    describe(textArea, QStringLiteral("Text"), QStringLiteral("The lines to encrypt or decrypt"));
    describe(fileList, QStringLiteral("File list"),
             QStringLiteral("The saved files; Enter or a click opens one"));

    // Tab follows the window as it reads, column by column from the top left:
    // the modes, which make one stop where the arrow keys choose the mode;
    // Encrypt, the password, Decrypt; Open, the file name, Save; then Quantum
    // beside the status line, the row Copy, Clear, Paste, and along the bottom
    // the palette, the two colour strips, the text and, while it is shown, the
    // file list beside it. Frames, lines and the status line take no focus. In
    // the text Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move on.
    QWidget *const order[] = {
        protonButton, electronButton, photonButton, encryptButton, passwordBox, decryptButton,
        openButton,   fileNameBox,    saveButton,   quantumBox,    copyButton,  clearButton,
        pasteButton,  paletteList,    upperStrip,   lowerStrip,    textArea,    fileList};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The window opens on the chosen mode, as Tab enters the mode group; no
    // control whose focus handler changes the state takes the focus unasked.
    for (QRadioButton *mode : {protonButton, electronButton, photonButton})
        if (mode->isChecked())
            mode->setFocus();
}
