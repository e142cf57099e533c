#include "app/main_window.h"

#include "app/background_command.h"
#include "app/clipboard_data.h"
#include "app/edit_box.h"
#include "app/text_area.h"
#include "app/wait_cursor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QToolButton>

namespace {

// Pasted text of this many code units or more is split into lines away from
// the window's thread; less is inserted at once.
constexpr qsizetype largePaste = 1 << 16;

} // namespace

void MainWindow::copyClicked()
{
    const WaitCursor busy;
    textArea->selectAll();
    // Taken from the lines, not from the selection, so that no character is changed on the way;
    // an empty selection leaves the clipboard as it was.
    const QString text = textArea->text();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setMimeData(clipboardData(text));
    closeFileList(75);
}

void MainWindow::clearClicked()
{
    const WaitCursor busy;
    textArea->clearLines();
    unlockCipherCommands();
    closeFileList(75);
}

void MainWindow::pasteClicked()
{
    const WaitCursor busy;
    const QString pasted = QGuiApplication::clipboard()->text();
    if (pasted.size() < largePaste) {
        textArea->insertText(pasted);
    } else {
        const QStringList lines = textArea->lines();
        const TextPosition start = textArea->selectionStart();
        const TextPosition end = textArea->selectionEnd();
        LineSplice splice;
        const auto insert = [&](const CommandProgress &) {
            splice = insertion(lines, start, end, pasted);
        };
        if (!runInBackground(this, QStringLiteral("Paste"), insert)) {
            splice = LineSplice{};
            releaseFreedMemory();
            return;
        }
        textArea->clearMarks();
        textArea->applyInsertion(std::move(splice));
        releaseFreedMemory();
    }
    textArea->setCaret(TextPosition{});
    unlockCipherCommands();
    closeFileList(70);
    unlockRadixCommands();
}

void MainWindow::quantumClicked()
{
    if (!quantumBox->isChecked()) {
        passwordBox->setMasked(true);
        passwordBox->hide();
        startPasswordLock();
    } else {
        // A hidden password box stays hidden until the timer fires.
        passwordBox->setMasked(false);
        fileNameBox->setMasked(false);
    }
    unlockRadixCommands();
    unlockCipherCommands();
}

void MainWindow::passwordLockEnded()
{
    passwordBox->show();
    passwordBox->setEnabled(true);
    encryptButton->setEnabled(true);
    passwordLockTimer->stop();
}

// The three mode buttons do the same; the click itself checks the button.
void MainWindow::modeClicked()
{
    unlockCipherCommands();
    closeFileList(75);
    unlockRadixCommands();
}

void MainWindow::textAreaEntered()
{
    m_paletteTarget = PaletteTarget::TextArea;
}
