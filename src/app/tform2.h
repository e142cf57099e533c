#pragma once

#include "cipher/cipher_mode.h"
#include "cipher/cipher_state.h"
#include "encodings/line_conversion.h"

#include <QRgb>
#include <QWidget>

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
class Memo;

// The program's one window. Controls are created in the order of the form's
// description (later ones lie on top) and placed by anaekran(); each handler
// is named after its control and event.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // Where the character palette inserts: the box or area that had the focus last.
    enum class PaletteTarget { PasswordBox, Nowhere, TextArea };

    quantum::CipherState &cipherState() { return m_cipher; }
    PaletteTarget paletteTarget() const { return m_paletteTarget; }
    int fontSizeStep() const { return m_fontSizeStep; }
    int savePresses() const { return m_savePresses; }
    const QString &languageCode() const { return m_languageCode; }
    bool explanationShown() const { return m_explanationShown; }

    // Controls, in creation order.
    Memo *Memo1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QLabel *Label1 = nullptr;
    Frame *Rectangle1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    Frame *Rectangle2 = nullptr;
    Frame *RoundRect1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    Frame *RoundRect2 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    Frame *RoundRect3 = nullptr;
    EditBox *Edit1 = nullptr;
    Frame *Rectangle3 = nullptr;
    EditBox *Edit3 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    ListBox *ListBox3 = nullptr;
    ListBox *ListBox2 = nullptr;
    Line *Line1 = nullptr;
    Line *Line2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QTimer *Timer1 = nullptr;
    ColorPicker *ColorPicker2 = nullptr;
    ColorPicker *ColorPicker1 = nullptr;

    // Start-up and layout.
    void FormCreate();
    void anaekran();

    // Editing commands and small handlers.
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void CheckBox1Click();
    void Timer1Timer();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Memo1Enter();

    // Cipher commands.
    void SpeedButton1Click();
    void SpeedButton2Click();
    quantum::CipherMode checkedMode() const;

    // Radix commands.
    void ColorPicker1Click();
    void ColorPicker2Click();
    void convertText(quantum::Conversion (*convert)(const QStringList &));

    // Text files.
    void Button6Click();
    void Button7Click();
    void Edit3Enter();
    void ListBox2ItemClick();
    void ListBox2Exit();
    void dosyaac();

    // Changed text that a close or an Open would lose: the user is asked first.
    bool hasUnsavedText() const;
    bool mayReplaceTextBy(const QStringList &lines); // for Open: asks when undo cannot help

    // Languages and palette.
    void dili(const QString &dil);
    void klavye(int x);
    void Edit1Enter();
    void ListBox3ItemClick();

    // Modular power calculator.
    void Edit1KeyDown(int key);
    void Edit3KeyDown(int key);

    // Recurring steps of the handlers.
    void unlockCipherCommands();
    void unlockRadixCommands();
    void closeFileList(int margin = 75);
    void enableTimer1(); // a running timer keeps its interval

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
    bool mayClose();

    void setCounts(qint64 read, qint64 written);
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
};
