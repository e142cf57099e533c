#include "app/main_window.h"

#include "app/background_command.h"
#include "app/edit_box.h"
#include "app/message_box.h"
#include "app/text_area.h"
#include "files/text_files.h"

#include <QCloseEvent>

// An empty text area has nothing to lose, and nothing Save would write.
bool MainWindow::hasUnsavedText() const
{
    return textArea->isChanged() && textArea->lineCount() > 0;
}

// Saving is no way out here: the file-name box names the file to be opened.
bool MainWindow::mayReplaceTextBy(const QStringList &lines)
{
    if (!hasUnsavedText() || textArea->canUndoReplacingWith(lines))
        return true;
    const MessageBox::Question question{
        QStringLiteral("The text has been modified, and opening this file cannot be undone: "
                       "the file is too large for the undo history."),
        QStringLiteral("Do you want to discard your changes?"), false};
    return MessageBox::ask(question) == MessageBox::Answer::Discard;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!isRunningInBackground() && mayClose()) // a running command is cancelled first
        event->accept();
    else
        event->ignore();
}

// Save here is the Save button's: a new file is written, an existing one only
// on the second press for it. The window closes once the text is saved.
bool MainWindow::mayClose()
{
    if (!hasUnsavedText())
        return true;
    const MessageBox::Question question{QStringLiteral("The text has been modified."),
                                        QStringLiteral("Do you want to save your changes?")};
    switch (MessageBox::ask(question)) {
    case MessageBox::Answer::Discard:
        return true;
    case MessageBox::Answer::Cancel:
        return false;
    case MessageBox::Answer::Save:
        break;
    }
    const QString name = fileNameBox->text();
    if (name.isEmpty()) {
        MessageBox::show(
            QStringLiteral("The text has not been saved: the file name box is empty."));
        return false;
    }
    if (!quantum::isAllowedFileName(name)) {
        MessageBox::show(
            QStringLiteral("The text has not been saved: the file name \"%1\" is not allowed.")
                .arg(name));
        return false;
    }
    saveClicked();
    return !hasUnsavedText();
}
