#include "app/tform2.h"

#include "app/edit_box.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "files/text_files.h"

#include <QCloseEvent>

// An empty text area has nothing to lose, and nothing Save would write.
bool TForm2::hasUnsavedText() const
{
    return Memo1->isChanged() && Memo1->lineCount() > 0;
}

// Saving is no way out here: the file-name box names the file to be opened.
bool TForm2::mayReplaceTextBy(const QStringList &lines)
{
    if (!hasUnsavedText() || Memo1->canUndoReplacingWith(lines))
        return true;
    const MessageBox::Question question{
        QStringLiteral("The text has been modified, and opening this file cannot be undone: "
                       "the file is too large for the undo history."),
        QStringLiteral("Do you want to discard your changes?"), false};
    return MessageBox::ask(question) == MessageBox::Answer::Discard;
}

void TForm2::closeEvent(QCloseEvent *event)
{
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

// Save here is the Save button's: a new file is written, an existing one only
// on the second press for it. The window closes once the text is saved.
bool TForm2::mayClose()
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
    const QString name = Edit3->text();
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
    Button6Click();
    return !hasUnsavedText();
}
