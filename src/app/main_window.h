#pragma once

#include "cipher/cipher_mode.h"
#include "cipher/cipher_state.h"
#include "encodings/line_conversion.h"

#include <QRgb>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

namespace quantum {
struct CipherOutcome;
struct Notice;
} // namespace quantum

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class ColorPicker;
class EditBox;
class Frame;
class Line;
class ListBox;
class TextArea;
struct CommandProgress;

// The program's one window. Controls are created in the order of the form's
// description (later ones lie on top) and placed by layOut(); each handler
// is named after its control and event.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Where the character palette inserts: the box or area that had the focus last.
    enum class PaletteTarget { PasswordBox, Nowhere, TextArea };

    quantum::CipherState &cipherState() { return m_cipher; }
    PaletteTarget paletteTarget() const { return m_paletteTarget; }
    int fontSizeStep() const { return m_fontSizeStep; }
    int savePresses() const { return m_savePresses; }
    const QString &languageCode() const { return m_languageCode; }
    bool explanationShown() const { return m_explanationShown; }

    // Controls, in creation order.
    TextArea *textArea = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *pasteButton = nullptr;
    QLabel *statusLine = nullptr;
    Frame *modeFrame = nullptr;
    QRadioButton *protonButton = nullptr;
    QRadioButton *electronButton = nullptr;
    QRadioButton *photonButton = nullptr;
    Frame *commandFrame = nullptr;
    Frame *encryptFrame = nullptr;
    QToolButton *encryptButton = nullptr;
    Frame *decryptFrame = nullptr;
    QToolButton *decryptButton = nullptr;
    Frame *passwordFrame = nullptr;
    EditBox *passwordBox = nullptr;
    Frame *fileFrame = nullptr;
    EditBox *fileNameBox = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *openButton = nullptr;
    ListBox *paletteList = nullptr;
    ListBox *fileList = nullptr;
    Line *upperRule = nullptr;
    Line *lowerRule = nullptr;
    QCheckBox *quantumBox = nullptr;
    QTimer *passwordLockTimer = nullptr;
    ColorPicker *lowerStrip = nullptr;
    ColorPicker *upperStrip = nullptr;

    // Start-up and layout.
    void startUp();
    void layOut();

    // Editing commands and small handlers.
    void copyClicked();
    void clearClicked();
    void pasteClicked();
    void quantumClicked();
    void passwordLockEnded();
    void modeClicked();
    void textAreaEntered();

    // Cipher commands.
    void encryptClicked();
    void decryptClicked();
    quantum::CipherMode checkedMode() const;

    // Radix commands.
    void upperStripClicked();
    void lowerStripClicked();
    bool convertText(quantum::Conversion (*convert)(const QStringList &)); // false: cancelled

    // What a click on a colour strip runs now, for the band of that colour: the
    // strip's tooltip, which follows the pointer.
    QString stripToolTip(const ColorPicker *strip, const QColor &band) const;

    // Text files.
    void saveClicked();
    void openClicked();
    void fileNameBoxEntered();
    void fileListItemClicked();
    void fileListLeft();
    void openListedFile();

    // Changed text that a close or an Open would lose: the user is asked first.
    bool hasUnsavedText() const;
    bool mayReplaceTextBy(const QStringList &lines); // for Open: asks when undo cannot help

    // Languages and palette.
    void applyLanguage(const QString &code);
    void fillPaletteWithKeyboard(int keyboard);
    void passwordBoxEntered();
    void paletteItemClicked();

    // Modular power calculator.
    void passwordBoxKeyPressed(int key);
    void fileNameBoxKeyPressed(int key);

    // Recurring steps of the handlers.
    void unlockCipherCommands();
    void unlockRadixCommands();
    void closeFileList(int margin = 75);
    void startPasswordLock(); // a running timer keeps its interval

    // Runs a command over the text's lines away from the window's thread: reads
    // them, lets `convert` give the new lines, and keeps them when a line
    // changed. False when the user cancelled: then nothing may be kept.
    using LineWork = std::function<QStringList(const QStringList &, const CommandProgress &)>;
    bool convertInBackground(const QString &command, const LineWork &convert,
                             std::optional<QStringList> &replacement);
    // Shows a command's new text, if any, as one undo step.
    void showReplacement(std::optional<QStringList> &replacement);

    // "Line: ... Number of characters: ... to ...", with the counts of the last
    // command that counted.
    QString statusSummary() const;
    void setStatusColor(QRgb argb);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void loadDesignState(); // sample text, fonts and sizes the form's description gives
    void wireHandlers();
    void setUpAccessibility(); // names for screen readers and the Tab order
    void setUpToolTips();
    bool mayClose();

    void setCounts(qint64 read, qint64 written);
    bool holdsUntouchedPrompt() const;
    bool passwordCutUntold(const QString &password);
    void tellAbout(const quantum::CipherOutcome &outcome, const quantum::Notice &notice);
    void listFolder();
    void computePower(EditBox *baseBox, EditBox *exponentBox);

    quantum::CipherState m_cipher;
    PaletteTarget m_paletteTarget = PaletteTarget::PasswordBox;
    int m_fontSizeStep = 10;         // of the colour strips' font commands
    int m_savePresses = 0;           // Save presses that found the file already there
    QString m_overwriteName;         // the existing file the last Save press warned about
    QString m_languageCode;          // of the interface language applied last
    bool m_explanationShown = false; // the calculator's explanation, once a run
    qint64 m_unitsRead = 0;          // by the last command that counts, for the status line
    qint64 m_unitsWritten = 0;
    QString m_untouchedPrompt;       // the prompt word, until the user enters the password box
    QSet<size_t> m_cutPasswordsTold; // hashes of long passwords Encrypt has said are cut
};
