#include "app/main_window.h"

#include "app/background_command.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/message_box.h"
#include "app/text_area.h"
#include "app/wait_cursor.h"
#include "files/text_files.h"

#include <QLabel>

#include <utility>

namespace {

constexpr QRgb savedStatusColor = 0xF0F00FFF;
constexpr QRgb overwriteWarningColor = 0xFFFF00FF;
constexpr QRgb loadedTextColor = 0xFF0000F0;
constexpr QRgb loadedStatusColor = 0xF00000FF;

// Lets a name through only when it stays inside the folder; says so otherwise.
bool isAllowed(MainWindow &form, const QString &name)
{
    if (quantum::isAllowedFileName(name))
        return true;
    form.statusLine->setText(QStringLiteral("The file name \"%1\" is not allowed.").arg(name));
    return false;
}

bool saveTextAs(MainWindow &form, const QString &name)
{
    const quantum::FileError error = quantum::writeTextFile(name, form.textArea->lines());
    // The file's bytes may have come from freed memory the process still
    // held, which they brought back in: it goes back to the system.
    releaseFreedMemory();
    if (error) {
        MessageBox::show(*error);
        return false;
    }
    form.textArea->markUnchanged();
    form.statusLine->setText(QStringLiteral("The file has been saved."));
    form.setStatusColor(savedStatusColor);
    return true;
}

// Reads the whole file before touching the text area, so a failed read keeps the
// text, and so does the user's no to losing changes that undo could not bring back,
// and a cancel. Tells the user last, over the loaded text, how the file was read.
bool loadText(MainWindow &form, const QString &name, std::optional<QRgb> statusColor)
{
    quantum::TextFile file;
    qsizetype characters = 0;
    std::optional<QStringList> text;
    const bool finished =
        runInBackground(&form, QStringLiteral("Open"), [&](const CommandProgress &) {
            file = quantum::readTextFile(name);
            if (file.error)
                return;
            for (const QString &line : file.lines)
                characters += line.size();
            text = std::exchange(file.lines, {});
        });
    if (!finished) {
        text.reset();
        releaseFreedMemory();
        return false;
    }
    if (file.error) {
        MessageBox::show(*file.error);
        return false;
    }
    if (!form.mayReplaceTextBy(*text))
        return false;
    form.showReplacement(text);
    form.textArea->markUnchanged();
    form.textArea->setFontColor(loadedTextColor);
    if (statusColor)
        form.setStatusColor(*statusColor);
    form.statusLine->setText(QStringLiteral("Line: %1 Number of characters: %2")
                                 .arg(form.textArea->lineCount())
                                 .arg(characters));
    form.textArea->setCaret(TextPosition{});
    if (const std::optional<QString> notice = quantum::readingNotice(file))
        MessageBox::show(*notice);
    return true;
}

// Narrows the text area from its current width and puts the list beside it; run once
// per listed name, so the widths settle after a few names.
void placeFileList(MainWindow &form)
{
    const int windowWidth = form.width();
    TextArea *area = form.textArea;
    area->resize(windowWidth - area->width() / 3 - 150, area->height());
    const int left = area->x() + area->width() + 5;
    form.fileList->setGeometry(left, form.paletteList->y(), windowWidth - left - 10,
                               form.paletteList->height());
}

} // namespace

void MainWindow::listFolder()
{
    fileList->clear();
    m_paletteTarget = PaletteTarget::Nowhere;
    const QStringList names = quantum::listTextFiles();
    if (names.isEmpty())
        return;
    fileList->addItems(names);
    fileList->show();
    for (qsizetype i = 0; i < names.size(); ++i)
        placeFileList(*this);
    statusLine->setText(QStringLiteral(" File count %1").arg(names.size()));
}

// Save writes a new file at once. An existing one is overwritten only by a
// second press on the same name, after the first press has warned.
void MainWindow::saveClicked()
{
    const WaitCursor busy;
    const QString name = fileNameBox->text();
    if (name.isEmpty())
        return;
    unlockRadixCommands();
    if (!isAllowed(*this, name))
        return;
    if (!quantum::textFileExists(name)) {
        if (textArea->lineCount() > 0)
            saveTextAs(*this, name);
        return;
    }

    int &presses = m_savePresses;
    if (name != m_overwriteName)
        presses = 0; // a warning holds for the file it named only
    m_overwriteName = name;
    ++presses;
    if (presses == 1) {
        textArea->setFontColor(overwriteWarningColor);
        setStatusColor(overwriteWarningColor);
        statusLine->setText(
            QStringLiteral("Not yet overwritten, press button again: %1").arg(presses));
        return;
    }
    if (textArea->lineCount() > 0 && saveTextAs(*this, name))
        presses = 0;
}

// Open loads the named file, or lists the folder when there is no such file.
void MainWindow::openClicked()
{
    const WaitCursor busy;
    unlockCipherCommands();
    unlockRadixCommands();
    m_savePresses = 0;
    const QString name = fileNameBox->text();
    if (name.isEmpty() || !isAllowed(*this, name))
        return;
    if (!quantum::textFileExists(name))
        listFolder();
    if (quantum::textFileExists(name)) { // asked afresh: the listing takes its time
        closeFileList(70);
        loadText(*this, name, loadedStatusColor);
        return;
    }
    textArea->setCaret(TextPosition{});
}

void MainWindow::fileNameBoxEntered()
{
    m_paletteTarget = PaletteTarget::Nowhere;
}

void MainWindow::fileListItemClicked()
{
    const QListWidgetItem *item = fileList->currentItem();
    if (!item)
        return;
    fileNameBox->setText(item->text());
    openListedFile();
}

void MainWindow::fileListLeft()
{
    closeFileList();
}

// Loads the file named in fileNameBox as picked from the list; the list stays open.
void MainWindow::openListedFile()
{
    const WaitCursor busy;
    m_savePresses = 0;
    const QString name = fileNameBox->text();
    if (name.isEmpty() || !isAllowed(*this, name))
        return;
    loadText(*this, name, std::nullopt);
}
