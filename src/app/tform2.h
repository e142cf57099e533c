#pragma once

#include "cipher/working_state.h"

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

    quantum::WorkingState &state() { return m_state; }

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

    // Radix commands.
    void ColorPicker1Click();
    void ColorPicker2Click();

    // Text files.
    void Button6Click();
    void Button7Click();
    void Edit3Enter();
    void ListBox2ItemClick();
    void ListBox2Exit();
    void dosyaac();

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

    QString statusSummary() const; // "Line: ... Number of characters: ... to ..."
    void setStatusColor(QRgb argb);

    int gos = 0; // the calculator's explanation was shown

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void loadDesignState(); // sample text, fonts and sizes the form's description gives
    void wireHandlers();
    void setUpAccessibility(); // names for screen readers and the Tab order

    quantum::WorkingState m_state;
    QString m_overwriteName; // the existing file the last Save press warned about
};
