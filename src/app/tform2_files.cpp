#include "app/tform2.h"

#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/wait_cursor.h"
#include "files/text_files.h"

#include <QLabel>

namespace {

constexpr QRgb savedStatusColor = 0xF0F00FFF;
constexpr QRgb overwriteWarningColor = 0xFFFF00FF;
constexpr QRgb loadedTextColor = 0xFF0000F0;
constexpr QRgb loadedStatusColor = 0xF00000FF;

// Lets a name through only when it stays inside the folder; says so otherwise.
bool isAllowed(TForm2 &form, const QString &name)
{
    if (quantum::isAllowedFileName(name))
        return true;
    form.Label1->setText(QStringLiteral("The file name \"%1\" is not allowed.").arg(name));
    return false;
}

bool writeMemo(TForm2 &form, const QString &name)
{
    if (const quantum::FileError error = quantum::writeTextFile(name, form.Memo1->lines())) {
        MessageBox::show(*error);
        return false;
    }
    form.Memo1->markUnchanged();
    form.Label1->setText(QStringLiteral("The file has been saved."));
    form.setStatusColor(savedStatusColor);
    return true;
}

// Reads the whole file before touching the memo, so a failed read keeps the
// text, and so does the user's no to losing changes that undo could not bring back.
// Tells the user last, over the loaded text, how the file was read.
bool loadIntoMemo(TForm2 &form, const QString &name, std::optional<QRgb> statusColor)
{
    const quantum::TextFile file = quantum::readTextFile(name);
    if (file.error) {
        MessageBox::show(*file.error);
        return false;
    }
    if (!form.mayReplaceTextBy(file.lines))
        return false;
    form.Memo1->setLines(file.lines);
    form.Memo1->markUnchanged();
    form.Memo1->setFontColor(loadedTextColor);
    if (statusColor)
        form.setStatusColor(*statusColor);
    qsizetype characters = 0;
    for (const QString &line : file.lines)
        characters += line.size();
    form.Label1->setText(QStringLiteral("Line: %1 Number of characters: %2")
                             .arg(form.Memo1->lineCount())
                             .arg(characters));
    form.Memo1->moveCursor(QTextCursor::Start);
    if (const std::optional<QString> notice = quantum::readingNotice(file))
        MessageBox::show(*notice);
    return true;
}

// Narrows the memo from its current width and puts the list beside it; run once
// per listed name, so the widths settle after a few names.
void placeFileList(TForm2 &form)
{
    const int windowWidth = form.width();
    Memo *memo = form.Memo1;
    memo->resize(windowWidth - memo->width() / 3 - 150, memo->height());
    const int left = memo->x() + memo->width() + 5;
    form.ListBox2->setGeometry(left, form.ListBox3->y(), windowWidth - left - 10,
                               form.ListBox3->height());
}

} // namespace

void TForm2::listFolder()
{
    ListBox2->clear();
    m_paletteTarget = PaletteTarget::Nowhere;
    const QStringList names = quantum::listTextFiles();
    if (names.isEmpty())
        return;
    ListBox2->addItems(names);
    ListBox2->show();
    for (qsizetype i = 0; i < names.size(); ++i)
        placeFileList(*this);
    Label1->setText(QStringLiteral(" File count %1").arg(names.size()));
}

// Save writes a new file at once. An existing one is overwritten only by a
// second press on the same name, after the first press has warned.
void TForm2::Button6Click()
{
    const WaitCursor busy;
    const QString name = Edit3->text();
    if (name.isEmpty())
        return;
    unlockRadixCommands();
    if (!isAllowed(*this, name))
        return;
    if (!quantum::textFileExists(name)) {
        if (Memo1->lineCount() > 0)
            writeMemo(*this, name);
        return;
    }

    int &presses = m_savePresses;
    if (name != m_overwriteName)
        presses = 0; // a warning holds for the file it named only
    m_overwriteName = name;
    ++presses;
    if (presses == 1) {
        Memo1->setFontColor(overwriteWarningColor);
        setStatusColor(overwriteWarningColor);
        Label1->setText(QStringLiteral("Not yet overwritten, press button again: %1").arg(presses));
        return;
    }
    if (Memo1->lineCount() > 0 && writeMemo(*this, name))
        presses = 0;
}

// Open loads the named file, or lists the folder when there is no such file.
void TForm2::Button7Click()
{
    const WaitCursor busy;
    unlockCipherCommands();
    unlockRadixCommands();
    m_savePresses = 0;
    const QString name = Edit3->text();
    if (name.isEmpty() || !isAllowed(*this, name))
        return;
    if (!quantum::textFileExists(name))
        listFolder();
    if (quantum::textFileExists(name)) { // asked afresh: the listing takes its time
        closeFileList(70);
        loadIntoMemo(*this, name, loadedStatusColor);
        return;
    }
    Memo1->moveCursor(QTextCursor::Start);
}

void TForm2::Edit3Enter()
{
    m_paletteTarget = PaletteTarget::Nowhere;
}

void TForm2::ListBox2ItemClick()
{
    const QListWidgetItem *item = ListBox2->currentItem();
    if (!item)
        return;
    Edit3->setText(item->text());
    dosyaac();
}

void TForm2::ListBox2Exit()
{
    closeFileList();
}

// Loads the file named in Edit3 as picked from the list; the list stays open.
void TForm2::dosyaac()
{
    const WaitCursor busy;
    m_savePresses = 0;
    const QString name = Edit3->text();
    if (name.isEmpty() || !isAllowed(*this, name))
        return;
    loadIntoMemo(*this, name, std::nullopt);
}
