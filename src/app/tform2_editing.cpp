#include "app/tform2.h"

#include "app/clipboard_data.h"
#include "app/edit_box.h"
#include "app/memo.h"
#include "app/wait_cursor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QToolButton>

void TForm2::Button3Click()
{
    const WaitCursor busy;
    Memo1->selectAll();
    // Taken from the lines, not from the selection, so that no character is changed on the way;
    // an empty selection leaves the clipboard as it was.
    const QString text = Memo1->text();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setMimeData(clipboardData(text));
    closeFileList(75);
}

void TForm2::Button4Click()
{
    const WaitCursor busy;
    Memo1->clearLines();
    unlockCipherCommands();
    closeFileList(75);
}

void TForm2::Button5Click()
{
    const WaitCursor busy;
    Memo1->insertText(QGuiApplication::clipboard()->text());
    QTextCursor caret = Memo1->textCursor();
    caret.setPosition(0);
    Memo1->setTextCursor(caret);
    unlockCipherCommands();
    closeFileList(70);
    unlockRadixCommands();
}

void TForm2::CheckBox1Click()
{
    if (!CheckBox1->isChecked()) {
        Edit1->setMasked(true);
        Edit1->hide();
        enableTimer1();
    } else {
        // A hidden password box stays hidden until the timer fires.
        Edit1->setMasked(false);
        Edit3->setMasked(false);
    }
    unlockRadixCommands();
    unlockCipherCommands();
}

void TForm2::Timer1Timer()
{
    Edit1->show();
    Edit1->setEnabled(true);
    SpeedButton1->setEnabled(true);
    Timer1->stop();
}

// The three mode buttons do the same; the click itself checks the button.
void TForm2::RadioButton1Click()
{
    unlockCipherCommands();
    closeFileList(75);
    unlockRadixCommands();
}

void TForm2::RadioButton2Click()
{
    RadioButton1Click();
}

void TForm2::RadioButton3Click()
{
    RadioButton1Click();
}

void TForm2::Memo1Enter()
{
    m_paletteTarget = PaletteTarget::TextArea;
}
