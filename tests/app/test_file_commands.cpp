/*
 * Drives Save, Open, the file list and closing the window against a real temporary folder, and
 * compares files byte for byte along with the status line, colours and widths. init() gives each
 * test an emptied folder, a new window and empty records. The handlers set in initTestCase()
 * record messages and questions instead of showing them, and answer questions with m_answer.
 * cleanup() fails on anything still recorded, so a test that expects a message or question must
 * check it and clear the record before it ends.
 */
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/text_area.h"
#include "files/text_files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <csignal>
#include <memory>

namespace {

// What a file of these lines must hold, byte for byte.
QByteArray fileBytes(const QStringList &lines)
{
    // The byte-order mark comes first, then each UTF-16 unit with its low byte first: U+4E16
    // becomes 16 4E. A character outside the basic plane is two units and so four bytes: U+1F600
    // becomes 3D D8 00 DE.
    QByteArray out("\xFF\xFE", 2);
    // Line breaks go between lines, with none after the last. One empty line therefore yields the
    // mark alone.
    const QString text = lines.join(QStringLiteral("\r\n"));
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QRgb labelColor(const MainWindow &form)
{
    // rgba() keeps the alpha part, so the comparisons cover the colour's transparency as well.
    return form.statusLine->palette().color(QPalette::WindowText).rgba();
}

// Besides several scripts the sample has leading and trailing blanks, no-break spaces, an empty
// line and characters outside the basic plane. Trimming, dropped lines or split surrogate pairs
// would show up in the comparison.
const QStringList manyScripts{
    "hello world ",
    QString::fromUtf16(u"\u4E16\u754C\u60A8\u597D "),
    QString::fromUtf16(u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440 "),
    QString::fromUtf16(
        u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
    QString::fromUtf16(u"\u10D2\u10D0\u10DB\u10D0\u10E0\u10EF\u10DD\u10D1\u10D0"),
    QString::fromUtf16(u"\uC548\uB155\uD558\uC138\uC694 \uC138\uACC4"),
    QString::fromUtf16(u"\u0A38\u0A24\u0A3F \u0A38\u0A4D\u0A30\u0A40"),
    QString::fromUtf16(u"\tTab\u00A0no-break\u00A0space\t"),
    QString(),
    QString::fromUtf16(u"\U0001F1FA\U0001F1F8 Quantum \U0001F600\U00020000"),
};

// While it lives, the file system takes no more than a few bytes of any file,
// as on a full disk or an exhausted quota: a refusal that binds root too,
// unlike permission bits.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, and the test
        // run with it.
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a refused write then fails with EFBIG
        // Only the soft limit drops to 8 bytes, enough for the mark and three UTF-16 units. The
        // hard limit stays, because a process without privileges could not raise it again in the
        // destructor.
        const rlimit few{8, m_before.rlim_max};
        // The limit holds for the whole process, so any file written while the object lives is
        // affected. Keep its scope down to the one call under test.
        setrlimit(RLIMIT_FSIZE, &few);
    }
    ~FullDisk()
    {
        // Undoes the constructor in reverse: the limit is back before the signal gets its former
        // handler, so no write in between can raise it.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time, perhaps in the middle of
    // another object's life.
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
};

constexpr QRgb magenta = 0xFFFF00FF;
const QString sentinel = QStringLiteral("status before");
// 256 shifted left by 20 is 268,435,456. cleanup() sets this value again after tests that lower
// the limit.
constexpr qint64 defaultUndoLimit = qint64(256) << 20;
// Begins with a space because it is appended to the sentence that names the encoding read.
const QString saveWrites =
    QStringLiteral(" Save writes the text as UTF-16 little-endian with a byte-order mark.");

// What the text area went through before the window is closed.
enum class Before {
    Nothing,
    Typing,
    TypingUndone,
    TypingThenSave,
    TypingThenOpen,
    TypingThenClear
};

} // namespace

// Lets the test tables carry these types as columns. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(MessageBox::Answer)

class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that init() can build a new window for each test and cleanup() can
    // destroy it. form() is valid only between the two.
    std::unique_ptr<MainWindow> m_form;
    QStringList m_messages;
    QList<MessageBox::Question> m_questions;
    // What the question handler returns. A test sets it before the action that may ask; init()
    // puts it back to Cancel.
    MessageBox::Answer m_answer = MessageBox::Answer::Cancel;

    MainWindow &form() { return *m_form; }

    QString inFolder(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    // The file is closed, and its bytes written out, when the function returns. A failed QVERIFY
    // leaves only this helper: the test is marked as failed but its next lines still run.
    void put(const QString &relative, const QByteArray &bytes)
    {
        QFile file(inFolder(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file gives "(no file)" rather than empty bytes, so one comparison tells an absent
    // file from an empty one.
    QByteArray contents(const QString &relative) const
    {
        QFile file(inFolder(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    void lockCommands()
    {
        form().encryptButton->setEnabled(false);
        form().decryptButton->setEnabled(false);
        form().upperStrip->setEnabled(false);
        form().lowerStrip->setEnabled(false);
    }

    void save(const QString &name)
    {
        // Goes through the name box and the button, as a user would. click() does nothing on a
        // disabled button.
        form().fileNameBox->setText(name);
        form().saveButton->click();
    }

    void open(const QString &name)
    {
        form().fileNameBox->setText(name);
        form().openButton->click();
    }

    // A Save press on an existing file, which warns and waits for a second
    // press; the status line keeps its text.
    void warnOnce()
    {
        put("warned.txt", "old");
        const QString status = form().statusLine->text();
        save("warned");
        QCOMPARE(form().savePresses(), 1);
        // The warning has replaced the status text, so it is put back for tests that check this
        // line afterwards. The file warned.txt stays in the folder.
        form().statusLine->setText(status);
    }

    void showWindow()
    {
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    // Types into the emptied text area, as a person would.
    void typeText(const QString &typed)
    {
        // Clear is a step in the undo history of its own, so undoing everything takes more than
        // undoing the typing.
        form().clearButton->click();
        form().textArea->setFocus();
        QTest::keyClicks(form().textArea, typed);
        QCOMPARE(form().textArea->lines(), QStringList{typed});
    }

    QString askedText() const
    {
        return m_questions.isEmpty() ? QString() : m_questions.first().text;
    }

    // Narrows the memo as the window's layout may have left it, for the list's widths.
    void startFromTextAreaWidth(int width)
    {
        form().textArea->resize(width, form().textArea->height());
        // The widths expected by the callers are worked out from a window 484 wide.
        QCOMPARE(form().width(), 484);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Both handlers capture this object, so cleanupTestCase() has to remove them before it
        // goes away.
        MessageBox::setHandler([this](const QString &text) { m_messages.append(text); });
        MessageBox::setQuestionHandler([this](const MessageBox::Question &question) {
            m_questions.append(question);
            return m_answer;
        });
    }

    void init()
    {
        // Removes the folder itself along with its contents, which is why mkpath() has to make it
        // again.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        // Set anew for each test because some of them point the text folder at a subfolder.
        quantum::setTextFolder(m_dir.path());
        m_messages.clear();
        m_questions.clear();
        m_answer = MessageBox::Answer::Cancel;
        m_form = std::make_unique<MainWindow>();
        m_form->resize(484, 528);
        // A known text in the status line lets a test prove that a command left it alone.
        m_form->statusLine->setText(sentinel);
    }

    void cleanup()
    {
        // The window goes first, so a message or question raised while it is destroyed is still
        // caught by the checks below.
        m_form.reset();
        // The limit is set on the class, not on one text area, and would otherwise carry over into
        // the next test.
        TextArea::setUndoHistoryLimit(defaultUndoLimit);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(askedText(), QString());
    }

    void cleanupTestCase()
    {
        MessageBox::setHandler({});
        MessageBox::setQuestionHandler({});
        quantum::setTextFolder(QString());
    }

    void saveWritesTheTextAndOpenBringsItBack()
    {
        form().textArea->setLines(manyScripts);
        lockCommands();
        save("File");
        QCOMPARE(contents("File.txt"), fileBytes(manyScripts));
        QCOMPARE(form().statusLine->text(), "The file has been saved.");
        QCOMPARE(labelColor(form()), 0xF0F00FFFu);
        // Save unlocks the colour strips but not the cipher buttons; Open, further down, unlocks
        // these too.
        QVERIFY(form().upperStrip->isEnabled() && form().lowerStrip->isEnabled());
        QVERIFY(!form().encryptButton->isEnabled());

        form().textArea->setLines({"something else"});
        form().fileList->show();
        // Leaves one counted Save press behind, so the check for 0 below proves that Open resets
        // the count.
        warnOnce();
        open("File");
        QCOMPARE(form().textArea->lines(), manyScripts);
        qsizetype characters = 0;
        // Counts UTF-16 units without line breaks, as the status line does; a character outside
        // the basic plane counts as two.
        for (const QString &line : manyScripts)
            characters += line.size();
        QCOMPARE(form().statusLine->text(), QStringLiteral("Line: %1 Number of characters: %2")
                                                .arg(manyScripts.size())
                                                .arg(characters));
        QCOMPARE(form().textArea->fontColor(), 0xFF0000F0u);
        QCOMPARE(labelColor(form()), 0xF00000FFu);
        QVERIFY(form().fileList->isHidden());
        QCOMPARE(form().textArea->width(), form().width() - 70);
        QCOMPARE(form().textArea->caret(), TextPosition{});
        QVERIFY(!form().textArea->hasSelection());
        QCOMPARE(form().savePresses(), 0);
        QVERIFY(form().encryptButton->isEnabled() && form().decryptButton->isEnabled());
    }

    void aTextOfOneEmptyLineIsSavedAsTheBareMarkAndOpensWithNoLine()
    {
        // One empty line joins to an empty text, so the file holds only the mark. Nothing in it
        // tells one empty line from none, and reading it gives no line.
        form().textArea->setLines({QString()});
        save("Blank");
        QCOMPARE(contents("Blank.txt"), QByteArray("\xFF\xFE", 2));
        open("Blank");
        QCOMPARE(form().textArea->lineCount(), 0);
        QCOMPARE(form().statusLine->text(), "Line: 0 Number of characters: 0");
    }

    void saveCreatesTheFolderWhenMissing()
    {
        // Neither "first" nor "run" exists yet, so Save has to create both levels.
        quantum::setTextFolder(inFolder("first/run"));
        form().textArea->setLines({"x"});
        save("File");
        QCOMPARE(contents("first/run/File.txt"), fileBytes({"x"}));
    }

    void saveWithNoLineCreatesNoFile()
    {
        form().textArea->clearLines();
        save("New");
        QVERIFY(!QFile::exists(inFolder("New.txt")));
        QCOMPARE(form().statusLine->text(), sentinel);
    }

    void anEmptyNameDoesNothingButOpenUnlocks()
    {
        form().textArea->setLines({"x"});
        lockCommands();
        save("");
        QVERIFY(!form().upperStrip->isEnabled());
        // Checked before warnOnce(), which puts a file of its own into the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
        warnOnce();
        open("");
        // Unlike Save, Open acts on an empty name as far as unlocking the commands and forgetting
        // the pending overwrite. It leaves the text and the status line alone.
        QVERIFY(form().encryptButton->isEnabled() && form().lowerStrip->isEnabled());
        QCOMPARE(form().savePresses(), 0);
        QCOMPARE(form().textArea->lines(), QStringList{"x"});
        QCOMPARE(form().statusLine->text(), sentinel);
    }

    void openSplitsLinesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("characters");
        // The line break is part of a single string, so fileBytes() writes it as given instead of
        // adding its own CR LF. The count of 3 covers a, b and c without the break.
        QTest::newRow("CR LF") << fileBytes({"ab\r\nc"}) << QStringList{"ab", "c"} << 3;
        QTest::newRow("lone CR") << fileBytes({"ab\rc"}) << QStringList{"ab", "c"} << 3;
        QTest::newRow("lone LF") << fileBytes({"ab\nc"}) << QStringList{"ab", "c"} << 3;
        // A break at the end opens one more line, which is empty.
        QTest::newRow("final line break") << fileBytes({"ab\r\n"}) << QStringList{"ab", ""} << 2;
        // mid(2) cuts off the two bytes of the mark. The count is 4: two units in the first line
        // and a surrogate pair in the second.
        QTest::newRow("no byte-order mark")
            << fileBytes({QString::fromUtf16(u"\u00E7a\r\n\U0001F600")}).mid(2)
            << QStringList{QString::fromUtf16(u"\u00E7a"), QString::fromUtf16(u"\U0001F600")} << 4;
    }
    void openSplitsLinesAsWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QFETCH(int, characters);
        put("In.txt", file);
        open("In");
        QCOMPARE(form().textArea->lines(), lines);
        QCOMPARE(
            form().statusLine->text(),
            QStringLiteral("Line: %1 Number of characters: %2").arg(lines.size()).arg(characters));
    }

    void openListsTheFolderWhenTheFileIsMissing()
    {
        // Only notes.txt, x.txt and y.txt may be listed, shown without their suffix. The others
        // differ in the case of the suffix, have a second dot, have no suffix or go on after it;
        // the directory below has a matching name but is no file.
        for (const char *file :
             {"notes.txt", "notes.TXT", "a.b.txt", "notes", "notes.txt.bak", "x.txt", "y.txt"})
            put(file, "x");
        QVERIFY(QDir(m_dir.path()).mkdir("folder.txt"));
        form().textArea->setLines({"kept"});
        form().fileList->hide();
        // Points the palette at the text area first, so that Nowhere can be seen as the effect of
        // the listing.
        form().textAreaEntered();
        open("absent");
        QStringList listed;
        for (int i = 0; i < form().fileList->count(); ++i)
            listed.append(form().fileList->item(i)->text());
        // Sorted here because the test makes no claim about the order in which the list shows the
        // names.
        listed.sort();
        QCOMPARE(listed, (QStringList{"notes", "x", "y"}));
        QVERIFY(!form().fileList->isHidden());
        QCOMPARE(form().statusLine->text(), " File count 3");
        QCOMPARE(form().paletteTarget(), MainWindow::PaletteTarget::Nowhere);
        QCOMPARE(form().textArea->lines(), QStringList{"kept"});
    }

    void listingAFolderWithoutTextFilesChangesNothingElse()
    {
        put("notes.TXT", "x");
        // The old entry must go even though no new one replaces it, while the list stays hidden
        // and the status line keeps its text.
        form().fileList->addItem("stale");
        form().fileList->hide();
        open("absent");
        QCOMPARE(form().fileList->count(), 0);
        QVERIFY(form().fileList->isHidden());
        QCOMPARE(form().statusLine->text(), sentinel);
    }

    void theTextAreaNarrowsOncePerListedName_data()
    {
        // Each width follows from the one before as 334 - w / 3 in whole numbers, starting from
        // 168: 168 / 3 is 56 and gives 278, then 278 / 3 is 92 and gives 242. From five names on
        // it rests at 251.
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("memoWidth");
        QTest::newRow("1") << 1 << 278;
        QTest::newRow("2") << 2 << 242;
        QTest::newRow("3") << 3 << 254;
        QTest::newRow("4") << 4 << 250;
        QTest::newRow("5") << 5 << 251;
        QTest::newRow("6") << 6 << 251;
    }
    void theTextAreaNarrowsOncePerListedName()
    {
        QFETCH(int, files);
        QFETCH(int, memoWidth);
        for (int i = 0; i < files; ++i)
            put(QStringLiteral("f%1.txt").arg(i), "x");
        startFromTextAreaWidth(168);
        open("absent");
        QCOMPARE(form().textArea->width(), memoWidth);
        const QRect list = form().fileList->geometry();
        // The list begins 5 to the right of the narrowed text area and ends 10 before the window's
        // right edge. With one name and a text area at x, its left side is x + 283.
        QCOMPARE(list.left(), form().textArea->x() + memoWidth + 5);
        QCOMPARE(list.top(), form().paletteList->y());
        QCOMPARE(list.width(), 484 - list.left() - 10);
        QCOMPARE(list.height(), form().paletteList->height());
    }

    void aClickedNameLoadsAndTheListStaysUntilItLosesTheFocus()
    {
        put("x.txt", fileBytes({"from x", "second"}));
        put("y.txt", fileBytes({"from y"}));
        form().show();
        // The last part of the test depends on the list losing the focus, which needs an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        form().textArea->setLines({"before"});
        startFromTextAreaWidth(168);
        open("absent");
        const int narrowed = form().textArea->width();
        warnOnce();
        // Taken after warnOnce(), which recolours the label. Loading by a click on a name has to
        // keep this colour, whereas the Open button sets its own.
        const QRgb statusColor = labelColor(form());

        const QList<QListWidgetItem *> items = form().fileList->findItems("x", Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QRect rect = form().fileList->visualItemRect(items.first());
        // The click goes to the viewport because visualItemRect() gives the rectangle in the
        // viewport's coordinates.
        QTest::mouseClick(form().fileList->viewport(), Qt::LeftButton, {}, rect.center());

        QCOMPARE(form().fileNameBox->text(), "x");
        QCOMPARE(form().textArea->lines(), (QStringList{"from x", "second"}));
        // "from x" and "second" have 6 characters each, which makes 12.
        QCOMPARE(form().statusLine->text(), "Line: 2 Number of characters: 12");
        QCOMPARE(form().textArea->fontColor(), 0xFF0000F0u);
        QCOMPARE(labelColor(form()), statusColor);
        QCOMPARE(form().textArea->caret(), TextPosition{});
        QCOMPARE(form().savePresses(), 0);
        QVERIFY(form().fileList->isVisible());
        QCOMPARE(form().textArea->width(), narrowed);

        // Moving the focus away is what closes the list and widens the text area again, to 75 less
        // than the window.
        form().passwordBox->setFocus();
        QVERIFY(form().fileList->isHidden());
        QCOMPARE(form().textArea->width(), form().width() - 75);
    }

    void theFileNameBoxTakesThePaletteAway()
    {
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // Called directly to point the palette at the text area, so the file name box has
        // something to take away.
        form().textAreaEntered();
        form().fileNameBox->setFocus();
        QCOMPARE(form().paletteTarget(), MainWindow::PaletteTarget::Nowhere);
    }

    void theSecondSaveOnAnExistingNameOverwrites()
    {
        put("File.txt", "old");
        form().textArea->setLines({"new", "text"});
        save("File");
        // The first press leaves the file as it was and only changes the status text, the colours
        // and the press count.
        QCOMPARE(contents("File.txt"), QByteArray("old"));
        QCOMPARE(form().statusLine->text(), "Not yet overwritten, press button again: 1");
        QCOMPARE(form().textArea->fontColor(), magenta);
        QCOMPARE(labelColor(form()), magenta);
        QCOMPARE(form().savePresses(), 1);

        save("File");
        QCOMPARE(contents("File.txt"), fileBytes({"new", "text"}));
        QCOMPARE(form().statusLine->text(), "The file has been saved.");
        QCOMPARE(labelColor(form()), 0xF0F00FFFu);
        QCOMPARE(form().savePresses(), 0);
        // Hidden files are listed too, so a temporary file left behind by the overwrite would be
        // noticed.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"File.txt"});

        // The finished overwrite has set the count back to 0, so the next Save on the same name
        // warns again instead of writing.
        form().textArea->setLines({"newer"});
        save("File");
        QCOMPARE(contents("File.txt"), fileBytes({"new", "text"}));
        QCOMPARE(form().savePresses(), 1);
    }

    void aWarningHoldsForItsOwnFileOnly()
    {
        put("a.txt", "old a");
        put("b.txt", "old b");
        form().textArea->setLines({"new"});
        save("a");
        // The press for "a" does not count for "b": the count starts again at 1 and neither file
        // is written.
        save("b");
        QCOMPARE(contents("b.txt"), QByteArray("old b"));
        QCOMPARE(form().statusLine->text(), "Not yet overwritten, press button again: 1");
        QCOMPARE(form().savePresses(), 1);
        QCOMPARE(contents("a.txt"), QByteArray("old a"));
    }

    void openBetweenTheTwoPressesAsksAgain()
    {
        put("File.txt", fileBytes({"old"}));
        form().textArea->setLines({"new"});
        save("File");
        form().openButton->click(); // loads File and forgets the warning
        // Open has replaced the text with the file's own, so the new text is set again. Otherwise
        // an unwanted write would leave the same bytes and go unnoticed.
        form().textArea->setLines({"new"});
        save("File");
        QCOMPARE(contents("File.txt"), fileBytes({"old"}));
        QCOMPARE(form().savePresses(), 1);
    }

    void aNameThatLeavesTheFolderIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../outside";
        QTest::newRow("absolute") << m_dir.path() + "/../outside";
    }
    void aNameThatLeavesTheFolderIsRefused()
    {
        QFETCH(QString, name);
        // With the text folder one level down, "../outside" leads to the outside.txt that the next
        // line puts into the temporary folder.
        quantum::setTextFolder(inFolder("folder"));
        put("outside.txt", "outside");
        form().textArea->setLines({"mine"});
        save(name);
        QCOMPARE(contents("outside.txt"), QByteArray("outside"));
        QCOMPARE(form().statusLine->text(),
                 QStringLiteral("The file name \"%1\" is not allowed.").arg(name));
        // Pressing again does not get past the refusal, unlike the warning about an existing file.
        save(name);
        QCOMPARE(contents("outside.txt"), QByteArray("outside"));

        form().statusLine->setText(sentinel);
        open(name);
        QCOMPARE(form().textArea->lines(), QStringList{"mine"});
        // A refused name does not bring up the folder's list, as a missing file would.
        QCOMPARE(form().fileList->count(), 0);
        QCOMPARE(form().statusLine->text(),
                 QStringLiteral("The file name \"%1\" is not allowed.").arg(name));
    }

    void aFailedReadKeepsTheText()
    {
        put("gone.txt", fileBytes({"x"}));
        // Fills the list while gone.txt still exists. The file is removed afterwards, so the list
        // offers a name that can no longer be read.
        open("absent");
        QCOMPARE(form().fileList->count(), 1);
        QVERIFY(QFile::remove(inFolder("gone.txt")));
        form().textArea->setLines({"keep", "me"});
        form().textArea->setFontColor(0xFF000000);
        form().statusLine->setText(sentinel);
        form().fileList->setCurrentRow(0);
        // The signal is sent directly because the window is not shown in this test.
        emit form().fileList->itemClicked(form().fileList->item(0));

        QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot open file \"%1\". No such file or "
                                                        "directory")
                                             .arg(inFolder("gone.txt"))});
        // Clears the expected message, which cleanup() would otherwise report as a failure.
        m_messages.clear();
        QCOMPARE(form().textArea->lines(), (QStringList{"keep", "me"}));
        QCOMPARE(form().textArea->fontColor(), 0xFF000000u);
        QCOMPARE(form().statusLine->text(), sentinel);
    }

    void aWriteErrorIsShownAndChangesNothing()
    {
        form().textArea->setLines({"mine"});
        form().textArea->setFontColor(0xFF000000);
        // The name stays inside the text folder and is therefore allowed, but its subfolder does
        // not exist. Save creates the text folder when needed, not folders named in the box.
        save("missing/notes");
        QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot create file \"%1\". No such file "
                                                        "or directory")
                                             .arg(inFolder("missing/notes.txt"))});
        m_messages.clear();
        QCOMPARE(form().textArea->lines(), QStringList{"mine"});
        QCOMPARE(form().textArea->fontColor(), 0xFF000000u);
        QCOMPARE(form().statusLine->text(), sentinel);
        QVERIFY(form().upperStrip->isEnabled());
    }

    void aSaveThatTheDiskRefusesLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("over an existing file") << true;
        QTest::newRow("a new file") << false;
    }
    void aSaveThatTheDiskRefusesLeavesEverythingAsItWas()
    {
        QFETCH(bool, existing);
        // Kept for the comparison after the failed save, which must leave the old file with
        // exactly these bytes.
        const QByteArray old = fileBytes({"the old text"});
        if (existing) {
            put("notes.txt", old);
            save("notes"); // the first press only warns
        }
        const QStringList text{"a text longer", "than the disk takes"};
        form().textArea->setLines(text);
        form().textArea->setFontColor(0xFF000000);
        const QString status = form().statusLine->text();
        {
            // The inner block ends the limit right after this one save, so the save at the end of
            // the test finds room again.
            const FullDisk full;
            save("notes");
        }
        // The reason after the path is the system's text for EFBIG, the error that a write beyond
        // the limit returns.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot create file \"%1\". File too large")
                                             .arg(inFolder("notes.txt"))});
        m_messages.clear();
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 existing ? QStringList{"notes.txt"} : QStringList());
        if (existing)
            QCOMPARE(contents("notes.txt"), old);
        QCOMPARE(form().textArea->lines(), text);
        QCOMPARE(form().textArea->fontColor(), 0xFF000000u);
        QCOMPARE(form().statusLine->text(), status);

        // A single press is enough even over the existing file: the failed save has kept the
        // earlier warning, so this still counts as the second press.
        save("notes"); // with room on the disk again
        QCOMPARE(contents("notes.txt"), fileBytes(text));
    }

    void aFailedOverwriteLeavesTheOldFileWhole()
    {
        // The longest name the file system takes leaves no room for the name of
        // the temporary file that replaces it.
        const QString name(251, u'n');
        put(name + ".txt", "old");
        form().textArea->setLines({"new"});
        save(name);
        save(name);
        QCOMPARE(m_messages.size(), 1);
        // Compares only the beginning, as the reason that follows comes from the system.
        QVERIFY(m_messages.first().startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(inFolder(name + ".txt"))));
        m_messages.clear();
        QCOMPARE(contents(name + ".txt"), QByteArray("old"));
        QCOMPARE(form().textArea->lines(), QStringList{"new"});
        // The text of the first press is still there, since the failed second press does not touch
        // the status line.
        QCOMPARE(form().statusLine->text(), "Not yet overwritten, press button again: 1");
    }

    void closingAsksOnlyAboutUnsavedText_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("asked");
        // Whether the window asks depends on the text as it stands, not on whether it was ever
        // touched: undoing, saving, opening a file or clearing each ends the need to ask.
        QTest::newRow("unchanged since start-up") << Before::Nothing << false;
        QTest::newRow("typed") << Before::Typing << true;
        QTest::newRow("typed, then undone") << Before::TypingUndone << false;
        QTest::newRow("typed, then saved") << Before::TypingThenSave << false;
        QTest::newRow("typed, then a file opened") << Before::TypingThenOpen << false;
        QTest::newRow("typed, then cleared: nothing to lose") << Before::TypingThenClear << false;
    }
    void closingAsksOnlyAboutUnsavedText()
    {
        QFETCH(Before, before);
        QFETCH(bool, asked);
        put("Letter.txt", fileBytes({"a letter"}));
        showWindow();
        if (before != Before::Nothing)
            typeText("typed");
        switch (before) {
        case Before::TypingUndone:
            while (form().textArea->isUndoAvailable()) // the typing, then the Clear
                QTest::keyClick(form().textArea, Qt::Key_Z, Qt::ControlModifier);
            break;
        case Before::TypingThenSave:
            save("New");
            QCOMPARE(contents("New.txt"), fileBytes({"typed"}));
            break;
        case Before::TypingThenOpen:
            open("Letter");
            break;
        case Before::TypingThenClear:
            form().clearButton->click();
            break;
        // Nothing and Typing need no further step.
        default:
            break;
        }

        // close() returns whether the window closed. With Cancel as the answer it stays open
        // exactly when a question was asked.
        QCOMPARE(form().close(), !asked); // answered with Cancel
        if (asked) {
            QCOMPARE(m_questions.size(), 1);
            QCOMPARE(askedText(), "The text has been modified.");
            QCOMPARE(m_questions.first().detail, "Do you want to save your changes?");
            QVERIFY(m_questions.first().offersSave);
            m_questions.clear();
        }
        // In the rows without a question this is the actual check; in the others the record has
        // just been cleared.
        QCOMPARE(askedText(), QString());
    }

    void theAnswerDecidesWhetherTheWindowCloses_data()
    {
        QTest::addColumn<MessageBox::Answer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("file");
        // Discard and Cancel both leave the folder without the file; they differ in whether the
        // window goes away.
        QTest::newRow("Discard closes")
            << MessageBox::Answer::Discard << true << QByteArray("(no file)");
        QTest::newRow("Cancel keeps the window and the text")
            << MessageBox::Answer::Cancel << false << QByteArray("(no file)");
        QTest::newRow("Save writes the file and closes")
            << MessageBox::Answer::Save << true << fileBytes({"hours of typing"});
    }
    void theAnswerDecidesWhetherTheWindowCloses()
    {
        QFETCH(MessageBox::Answer, answer);
        QFETCH(bool, closes);
        QFETCH(QByteArray, file);
        showWindow();
        typeText("hours of typing");
        form().fileNameBox->setText("Closing");
        m_answer = answer;
        QCOMPARE(form().close(), closes);
        QCOMPARE(m_questions.size(), 1);
        m_questions.clear();
        QCOMPARE(form().isVisible(), !closes);
        // The text must survive all three answers, even when the window has closed.
        QCOMPARE(form().textArea->lines(), QStringList{"hours of typing"});
        QCOMPARE(contents("Closing.txt"), file);
        if (answer == MessageBox::Answer::Save)
            QCOMPARE(form().statusLine->text(), "The file has been saved.");
        if (!closes) { // and asks again next time
            // Cancel settles nothing, so a second attempt to close has to ask once more.
            QVERIFY(!form().close());
            QCOMPARE(m_questions.size(), 1);
            m_questions.clear();
        }
    }

    void savingOnCloseNeedsAUsableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "The text has not been saved: the file name box is empty.";
        QTest::newRow("outside the folder")
            << "../outside"
            << "The text has not been saved: the file name \"../outside\" is not "
               "allowed.";
    }
    void savingOnCloseNeedsAUsableName()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        showWindow();
        typeText("unsaved");
        form().fileNameBox->setText(name);
        m_answer = MessageBox::Answer::Save;
        // The answer was Save, but nothing could be saved, so the window has to stay open or the
        // text would be lost. The reason comes in a message box.
        QVERIFY(!form().close());
        QCOMPARE(m_questions.size(), 1);
        m_questions.clear();
        QCOMPARE(m_messages, QStringList{message});
        m_messages.clear();
        QVERIFY(form().isVisible());
        QCOMPARE(form().textArea->lines(), QStringList{"unsaved"});
        // Directories are listed as well, so an entry of either kind left by the refused save
        // would show.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // As the Save button: an existing file only on the second press for it.
    void savingOnCloseOverAnExistingFileWarnsFirst()
    {
        put("File.txt", "old");
        showWindow();
        typeText("new");
        form().fileNameBox->setText("File");
        m_answer = MessageBox::Answer::Save;
        // This close counts as the first press: it warns, writes nothing and keeps the window. The
        // next close asks again, and its Save is the second press, which overwrites the file and
        // lets the window go.
        QVERIFY(!form().close());
        QCOMPARE(contents("File.txt"), QByteArray("old"));
        QCOMPARE(form().statusLine->text(), "Not yet overwritten, press button again: 1");
        QVERIFY(form().close());
        QCOMPARE(contents("File.txt"), fileBytes({"new"}));
        QCOMPARE(m_questions.size(), 2);
        m_questions.clear();
    }

    // A file far beyond the undo history stands for one of hundreds of megabytes.
    void openingOverChangedTextAsksWhenUndoCannotBringItBack_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<qint64>("undoLimit");
        QTest::addColumn<MessageBox::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        // Half the number of characters in the file's long line, so the history can't hold the
        // change.
        const qint64 small = 10'000;
        const auto discard = MessageBox::Answer::Discard;
        const auto cancel = MessageBox::Answer::Cancel;
        QTest::newRow("changed, beyond the history, discarded")
            << true << small << discard << true << true;
        QTest::newRow("changed, beyond the history, cancelled")
            << true << small << cancel << true << false;
        // The answer is Cancel, yet the file opens, which shows that nobody was asked.
        QTest::newRow("unchanged, beyond the history") << false << small << cancel << false << true;
        QTest::newRow("changed, within the history: undo keeps it")
            << true << defaultUndoLimit << cancel << false << true;
    }
    void openingOverChangedTextAsksWhenUndoCannotBringItBack()
    {
        QFETCH(bool, changed);
        QFETCH(qint64, undoLimit);
        QFETCH(MessageBox::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        // 20,000 characters exceed the small limit of 10,000 but stay far below the default one.
        const QStringList large{QString(20'000, u'x'), "end"};
        put("Large.txt", fileBytes(large));
        TextArea::setUndoHistoryLimit(undoLimit);
        showWindow();
        typeText("my text");
        if (!changed)
            save("Mine");
        m_answer = answer;
        open("Large");
        QCOMPARE(m_questions.size(), asked ? 1 : 0);
        if (asked) {
            // Here the choice is only to discard or to cancel; the question asked on closing
            // offers Save too.
            QVERIFY(!m_questions.first().offersSave);
            QCOMPARE(m_questions.first().detail, "Do you want to discard your changes?");
            m_questions.clear();
        }
        QCOMPARE(form().textArea->lines(), opened ? large : QStringList{"my text"});
        // An opened file counts as unchanged text. After Cancel the typed text is still there and
        // still unsaved.
        QCOMPARE(form().textArea->isChanged(), !opened);
        if (opened && undoLimit == defaultUndoLimit) {
            // With the default limit no question was asked because this undo can bring the typed
            // text back.
            form().textArea->undo();
            QCOMPARE(form().textArea->lines(), QStringList{"my text"});
        }
    }

    void openingTellsWhatReadingChanged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("notice"); // null when there is nothing to tell
        const QString text = QString::fromUtf16(u"Caf\u00E9 \u4E16\u754C\r\n\U0001F600");
        const QStringList lines{QString::fromUtf16(u"Caf\u00E9 \u4E16\u754C"),
                                QString::fromUtf16(u"\U0001F600")};
        QByteArray bigEndian("\xFE\xFF");
        // Writes the high byte first, the reverse of fileBytes(): U+4E16 becomes 4E 16.
        for (QChar c : text)
            bigEndian.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        QTest::newRow("UTF-16 little-endian with its mark")
            << fileBytes({text}) << lines << QString();
        QTest::newRow("UTF-16 little-endian without a mark")
            << fileBytes({text}).mid(2) << lines << QString();
        QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + text.toUtf8() << lines
                                             << "The file was read as UTF-8." + saveWrites;
        QTest::newRow("UTF-8 without a mark, as most editors write it")
            << text.toUtf8() << lines << "The file was read as UTF-8." + saveWrites;
        QTest::newRow("UTF-16 big-endian")
            << bigEndian << lines << "The file was read as UTF-16 big-endian." + saveWrites;
        // The added "!" is one byte and can't form a UTF-16 unit. The lines come out whole and the
        // notice mentions the dropped byte.
        QTest::newRow("an odd number of bytes")
            << fileBytes({text}) + "!" << lines
            << "The file was read as UTF-16 little-endian. It ended in an odd byte, which was "
               "dropped." +
                   saveWrites;
    }
    void openingTellsWhatReadingChanged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QFETCH(QString, notice);
        put("In.txt", file);
        form().textArea->setLines({"before"});
        open("In");
        QCOMPARE(form().textArea->lines(), lines);
        QCOMPARE(m_messages, notice.isNull() ? QStringList() : QStringList{notice});
        m_messages.clear();
        // The first line has 7 characters and the second is one surrogate pair, which makes 9 in
        // each of the encodings.
        QCOMPARE(form().statusLine->text(), "Line: 2 Number of characters: 9");
        QVERIFY(!form().textArea->isChanged());
        // Opening is a single step in the history: one undo returns the earlier text, and the redo
        // below brings the file's text back for saving.
        form().textArea->undo();
        QCOMPARE(form().textArea->lines(), QStringList{"before"});

        // Saved back, the file is UTF-16 little-endian with its mark, whatever it was.
        form().textArea->redo();
        save("Out");
        QCOMPARE(contents("Out.txt"), fileBytes(lines));
    }
};

QTEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
