#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/tform2.h"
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
    QByteArray out("\xFF\xFE", 2);
    const QString text = lines.join(QStringLiteral("\r\n"));
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QRgb labelColor(const TForm2 &form)
{
    return form.Label1->palette().color(QPalette::WindowText).rgba();
}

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
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a refused write then fails with EFBIG
        const rlimit few{8, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &few);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
};

constexpr QRgb magenta = 0xFFFF00FF;
const QString sentinel = QStringLiteral("status before");
constexpr qint64 defaultUndoLimit = qint64(256) << 20;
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

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(MessageBox::Answer)

class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TForm2> m_form;
    QStringList m_messages;
    QList<MessageBox::Question> m_questions;
    MessageBox::Answer m_answer = MessageBox::Answer::Cancel;

    TForm2 &form() { return *m_form; }

    QString inFolder(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    void put(const QString &relative, const QByteArray &bytes)
    {
        QFile file(inFolder(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray contents(const QString &relative) const
    {
        QFile file(inFolder(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    void lockCommands()
    {
        form().SpeedButton1->setEnabled(false);
        form().SpeedButton2->setEnabled(false);
        form().ColorPicker1->setEnabled(false);
        form().ColorPicker2->setEnabled(false);
    }

    void save(const QString &name)
    {
        form().Edit3->setText(name);
        form().Button6->click();
    }

    void open(const QString &name)
    {
        form().Edit3->setText(name);
        form().Button7->click();
    }

    // A Save press on an existing file, which warns and waits for a second
    // press; the status line keeps its text.
    void warnOnce()
    {
        put("warned.txt", "old");
        const QString status = form().Label1->text();
        save("warned");
        QCOMPARE(form().savePresses(), 1);
        form().Label1->setText(status);
    }

    void showWindow()
    {
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

    // Types into the emptied text area, as a person would.
    void typeText(const QString &typed)
    {
        form().Button4->click();
        form().Memo1->setFocus();
        QTest::keyClicks(form().Memo1, typed);
        QCOMPARE(form().Memo1->lines(), QStringList{typed});
    }

    QString askedText() const
    {
        return m_questions.isEmpty() ? QString() : m_questions.first().text;
    }

    // Narrows the memo as the window's layout may have left it, for the list's widths.
    void startFromMemoWidth(int width)
    {
        form().Memo1->resize(width, form().Memo1->height());
        QCOMPARE(form().width(), 484);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        MessageBox::setHandler([this](const QString &text) { m_messages.append(text); });
        MessageBox::setQuestionHandler([this](const MessageBox::Question &question) {
            m_questions.append(question);
            return m_answer;
        });
    }

    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        quantum::setTextFolder(m_dir.path());
        m_messages.clear();
        m_questions.clear();
        m_answer = MessageBox::Answer::Cancel;
        m_form = std::make_unique<TForm2>();
        m_form->resize(484, 528);
        m_form->Label1->setText(sentinel);
    }

    void cleanup()
    {
        m_form.reset();
        Memo::setUndoHistoryLimit(defaultUndoLimit);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(askedText(), QString());
    }

    void cleanupTestCase()
    {
        MessageBox::setHandler({});
        MessageBox::setQuestionHandler({});
        quantum::setTextFolder(QString());
    }

    void saveWritesTheMemoAndOpenBringsItBack()
    {
        form().Memo1->setLines(manyScripts);
        lockCommands();
        save("File");
        QCOMPARE(contents("File.txt"), fileBytes(manyScripts));
        QCOMPARE(form().Label1->text(), "The file has been saved.");
        QCOMPARE(labelColor(form()), 0xF0F00FFFu);
        QVERIFY(form().ColorPicker1->isEnabled() && form().ColorPicker2->isEnabled());
        QVERIFY(!form().SpeedButton1->isEnabled());

        form().Memo1->setLines({"something else"});
        form().ListBox2->show();
        warnOnce();
        open("File");
        QCOMPARE(form().Memo1->lines(), manyScripts);
        qsizetype characters = 0;
        for (const QString &line : manyScripts)
            characters += line.size();
        QCOMPARE(form().Label1->text(), QStringLiteral("Line: %1 Number of characters: %2")
                                            .arg(manyScripts.size())
                                            .arg(characters));
        QCOMPARE(form().Memo1->fontColor(), 0xFF0000F0u);
        QCOMPARE(labelColor(form()), 0xF00000FFu);
        QVERIFY(form().ListBox2->isHidden());
        QCOMPARE(form().Memo1->width(), form().width() - 70);
        QCOMPARE(form().Memo1->textCursor().position(), 0);
        QVERIFY(!form().Memo1->textCursor().hasSelection());
        QCOMPARE(form().savePresses(), 0);
        QVERIFY(form().SpeedButton1->isEnabled() && form().SpeedButton2->isEnabled());
    }

    void aMemoOfOneEmptyLineIsSavedAsTheBareMarkAndOpensWithNoLine()
    {
        form().Memo1->setLines({QString()});
        save("Blank");
        QCOMPARE(contents("Blank.txt"), QByteArray("\xFF\xFE", 2));
        open("Blank");
        QCOMPARE(form().Memo1->lineCount(), 0);
        QCOMPARE(form().Label1->text(), "Line: 0 Number of characters: 0");
    }

    void saveCreatesTheFolderWhenMissing()
    {
        quantum::setTextFolder(inFolder("first/run"));
        form().Memo1->setLines({"x"});
        save("File");
        QCOMPARE(contents("first/run/File.txt"), fileBytes({"x"}));
    }

    void saveWithNoLineCreatesNoFile()
    {
        form().Memo1->clearLines();
        save("New");
        QVERIFY(!QFile::exists(inFolder("New.txt")));
        QCOMPARE(form().Label1->text(), sentinel);
    }

    void anEmptyNameDoesNothingButOpenUnlocks()
    {
        form().Memo1->setLines({"x"});
        lockCommands();
        save("");
        QVERIFY(!form().ColorPicker1->isEnabled());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
        warnOnce();
        open("");
        QVERIFY(form().SpeedButton1->isEnabled() && form().ColorPicker2->isEnabled());
        QCOMPARE(form().savePresses(), 0);
        QCOMPARE(form().Memo1->lines(), QStringList{"x"});
        QCOMPARE(form().Label1->text(), sentinel);
    }

    void openSplitsLinesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("characters");
        QTest::newRow("CR LF") << fileBytes({"ab\r\nc"}) << QStringList{"ab", "c"} << 3;
        QTest::newRow("lone CR") << fileBytes({"ab\rc"}) << QStringList{"ab", "c"} << 3;
        QTest::newRow("lone LF") << fileBytes({"ab\nc"}) << QStringList{"ab", "c"} << 3;
        QTest::newRow("final line break") << fileBytes({"ab\r\n"}) << QStringList{"ab", ""} << 2;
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
        QCOMPARE(form().Memo1->lines(), lines);
        QCOMPARE(
            form().Label1->text(),
            QStringLiteral("Line: %1 Number of characters: %2").arg(lines.size()).arg(characters));
    }

    void openListsTheFolderWhenTheFileIsMissing()
    {
        for (const char *file :
             {"notes.txt", "notes.TXT", "a.b.txt", "notes", "notes.txt.bak", "x.txt", "y.txt"})
            put(file, "x");
        QVERIFY(QDir(m_dir.path()).mkdir("folder.txt"));
        form().Memo1->setLines({"kept"});
        form().ListBox2->hide();
        form().Memo1Enter();
        open("absent");
        QStringList listed;
        for (int i = 0; i < form().ListBox2->count(); ++i)
            listed.append(form().ListBox2->item(i)->text());
        listed.sort();
        QCOMPARE(listed, (QStringList{"notes", "x", "y"}));
        QVERIFY(!form().ListBox2->isHidden());
        QCOMPARE(form().Label1->text(), " File count 3");
        QCOMPARE(form().paletteTarget(), TForm2::PaletteTarget::Nowhere);
        QCOMPARE(form().Memo1->lines(), QStringList{"kept"});
    }

    void listingAFolderWithoutTextFilesChangesNothingElse()
    {
        put("notes.TXT", "x");
        form().ListBox2->addItem("stale");
        form().ListBox2->hide();
        open("absent");
        QCOMPARE(form().ListBox2->count(), 0);
        QVERIFY(form().ListBox2->isHidden());
        QCOMPARE(form().Label1->text(), sentinel);
    }

    void theMemoNarrowsOncePerListedName_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("memoWidth");
        QTest::newRow("1") << 1 << 278;
        QTest::newRow("2") << 2 << 242;
        QTest::newRow("3") << 3 << 254;
        QTest::newRow("4") << 4 << 250;
        QTest::newRow("5") << 5 << 251;
        QTest::newRow("6") << 6 << 251;
    }
    void theMemoNarrowsOncePerListedName()
    {
        QFETCH(int, files);
        QFETCH(int, memoWidth);
        for (int i = 0; i < files; ++i)
            put(QStringLiteral("f%1.txt").arg(i), "x");
        startFromMemoWidth(168);
        open("absent");
        QCOMPARE(form().Memo1->width(), memoWidth);
        const QRect list = form().ListBox2->geometry();
        QCOMPARE(list.left(), form().Memo1->x() + memoWidth + 5);
        QCOMPARE(list.top(), form().ListBox3->y());
        QCOMPARE(list.width(), 484 - list.left() - 10);
        QCOMPARE(list.height(), form().ListBox3->height());
    }

    void aClickedNameLoadsAndTheListStaysUntilItLosesTheFocus()
    {
        put("x.txt", fileBytes({"from x", "second"}));
        put("y.txt", fileBytes({"from y"}));
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        form().Memo1->setLines({"before"});
        startFromMemoWidth(168);
        open("absent");
        const int narrowed = form().Memo1->width();
        warnOnce();
        const QRgb statusColor = labelColor(form());

        const QList<QListWidgetItem *> items = form().ListBox2->findItems("x", Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QRect rect = form().ListBox2->visualItemRect(items.first());
        QTest::mouseClick(form().ListBox2->viewport(), Qt::LeftButton, {}, rect.center());

        QCOMPARE(form().Edit3->text(), "x");
        QCOMPARE(form().Memo1->lines(), (QStringList{"from x", "second"}));
        QCOMPARE(form().Label1->text(), "Line: 2 Number of characters: 12");
        QCOMPARE(form().Memo1->fontColor(), 0xFF0000F0u);
        QCOMPARE(labelColor(form()), statusColor);
        QCOMPARE(form().Memo1->textCursor().position(), 0);
        QCOMPARE(form().savePresses(), 0);
        QVERIFY(form().ListBox2->isVisible());
        QCOMPARE(form().Memo1->width(), narrowed);

        form().Edit1->setFocus();
        QVERIFY(form().ListBox2->isHidden());
        QCOMPARE(form().Memo1->width(), form().width() - 75);
    }

    void theFileNameBoxTakesThePaletteAway()
    {
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        form().Memo1Enter();
        form().Edit3->setFocus();
        QCOMPARE(form().paletteTarget(), TForm2::PaletteTarget::Nowhere);
    }

    void theSecondSaveOnAnExistingNameOverwrites()
    {
        put("File.txt", "old");
        form().Memo1->setLines({"new", "text"});
        save("File");
        QCOMPARE(contents("File.txt"), QByteArray("old"));
        QCOMPARE(form().Label1->text(), "Not yet overwritten, press button again: 1");
        QCOMPARE(form().Memo1->fontColor(), magenta);
        QCOMPARE(labelColor(form()), magenta);
        QCOMPARE(form().savePresses(), 1);

        save("File");
        QCOMPARE(contents("File.txt"), fileBytes({"new", "text"}));
        QCOMPARE(form().Label1->text(), "The file has been saved.");
        QCOMPARE(labelColor(form()), 0xF0F00FFFu);
        QCOMPARE(form().savePresses(), 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"File.txt"});

        form().Memo1->setLines({"newer"});
        save("File");
        QCOMPARE(contents("File.txt"), fileBytes({"new", "text"}));
        QCOMPARE(form().savePresses(), 1);
    }

    void aWarningHoldsForItsOwnFileOnly()
    {
        put("a.txt", "old a");
        put("b.txt", "old b");
        form().Memo1->setLines({"new"});
        save("a");
        save("b");
        QCOMPARE(contents("b.txt"), QByteArray("old b"));
        QCOMPARE(form().Label1->text(), "Not yet overwritten, press button again: 1");
        QCOMPARE(form().savePresses(), 1);
        QCOMPARE(contents("a.txt"), QByteArray("old a"));
    }

    void openBetweenTheTwoPressesAsksAgain()
    {
        put("File.txt", fileBytes({"old"}));
        form().Memo1->setLines({"new"});
        save("File");
        form().Button7->click(); // loads File and forgets the warning
        form().Memo1->setLines({"new"});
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
        quantum::setTextFolder(inFolder("folder"));
        put("outside.txt", "outside");
        form().Memo1->setLines({"mine"});
        save(name);
        QCOMPARE(contents("outside.txt"), QByteArray("outside"));
        QCOMPARE(form().Label1->text(),
                 QStringLiteral("The file name \"%1\" is not allowed.").arg(name));
        save(name);
        QCOMPARE(contents("outside.txt"), QByteArray("outside"));

        form().Label1->setText(sentinel);
        open(name);
        QCOMPARE(form().Memo1->lines(), QStringList{"mine"});
        QCOMPARE(form().ListBox2->count(), 0);
        QCOMPARE(form().Label1->text(),
                 QStringLiteral("The file name \"%1\" is not allowed.").arg(name));
    }

    void aFailedReadKeepsTheText()
    {
        put("gone.txt", fileBytes({"x"}));
        open("absent");
        QCOMPARE(form().ListBox2->count(), 1);
        QVERIFY(QFile::remove(inFolder("gone.txt")));
        form().Memo1->setLines({"keep", "me"});
        form().Memo1->setFontColor(0xFF000000);
        form().Label1->setText(sentinel);
        form().ListBox2->setCurrentRow(0);
        emit form().ListBox2->itemClicked(form().ListBox2->item(0));

        QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot open file \"%1\". No such file or "
                                                        "directory")
                                             .arg(inFolder("gone.txt"))});
        m_messages.clear();
        QCOMPARE(form().Memo1->lines(), (QStringList{"keep", "me"}));
        QCOMPARE(form().Memo1->fontColor(), 0xFF000000u);
        QCOMPARE(form().Label1->text(), sentinel);
    }

    void aWriteErrorIsShownAndChangesNothing()
    {
        form().Memo1->setLines({"mine"});
        form().Memo1->setFontColor(0xFF000000);
        save("missing/notes");
        QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot create file \"%1\". No such file "
                                                        "or directory")
                                             .arg(inFolder("missing/notes.txt"))});
        m_messages.clear();
        QCOMPARE(form().Memo1->lines(), QStringList{"mine"});
        QCOMPARE(form().Memo1->fontColor(), 0xFF000000u);
        QCOMPARE(form().Label1->text(), sentinel);
        QVERIFY(form().ColorPicker1->isEnabled());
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
        const QByteArray old = fileBytes({"the old text"});
        if (existing) {
            put("notes.txt", old);
            save("notes"); // the first press only warns
        }
        const QStringList text{"a text longer", "than the disk takes"};
        form().Memo1->setLines(text);
        form().Memo1->setFontColor(0xFF000000);
        const QString status = form().Label1->text();
        {
            const FullDisk full;
            save("notes");
        }
        QCOMPARE(m_messages, QStringList{QStringLiteral("Cannot create file \"%1\". File too large")
                                             .arg(inFolder("notes.txt"))});
        m_messages.clear();
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 existing ? QStringList{"notes.txt"} : QStringList());
        if (existing)
            QCOMPARE(contents("notes.txt"), old);
        QCOMPARE(form().Memo1->lines(), text);
        QCOMPARE(form().Memo1->fontColor(), 0xFF000000u);
        QCOMPARE(form().Label1->text(), status);

        save("notes"); // with room on the disk again
        QCOMPARE(contents("notes.txt"), fileBytes(text));
    }

    void aFailedOverwriteLeavesTheOldFileWhole()
    {
        // The longest name the file system takes leaves no room for the name of
        // the temporary file that replaces it.
        const QString name(251, u'n');
        put(name + ".txt", "old");
        form().Memo1->setLines({"new"});
        save(name);
        save(name);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(inFolder(name + ".txt"))));
        m_messages.clear();
        QCOMPARE(contents(name + ".txt"), QByteArray("old"));
        QCOMPARE(form().Memo1->lines(), QStringList{"new"});
        QCOMPARE(form().Label1->text(), "Not yet overwritten, press button again: 1");
    }

    void closingAsksOnlyAboutUnsavedText_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("asked");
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
            while (form().Memo1->document()->isUndoAvailable()) // the typing, then the Clear
                QTest::keyClick(form().Memo1, Qt::Key_Z, Qt::ControlModifier);
            break;
        case Before::TypingThenSave:
            save("New");
            QCOMPARE(contents("New.txt"), fileBytes({"typed"}));
            break;
        case Before::TypingThenOpen:
            open("Letter");
            break;
        case Before::TypingThenClear:
            form().Button4->click();
            break;
        default:
            break;
        }

        QCOMPARE(form().close(), !asked); // answered with Cancel
        if (asked) {
            QCOMPARE(m_questions.size(), 1);
            QCOMPARE(askedText(), "The text has been modified.");
            QCOMPARE(m_questions.first().detail, "Do you want to save your changes?");
            QVERIFY(m_questions.first().offersSave);
            m_questions.clear();
        }
        QCOMPARE(askedText(), QString());
    }

    void theAnswerDecidesWhetherTheWindowCloses_data()
    {
        QTest::addColumn<MessageBox::Answer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("file");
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
        form().Edit3->setText("Closing");
        m_answer = answer;
        QCOMPARE(form().close(), closes);
        QCOMPARE(m_questions.size(), 1);
        m_questions.clear();
        QCOMPARE(form().isVisible(), !closes);
        QCOMPARE(form().Memo1->lines(), QStringList{"hours of typing"});
        QCOMPARE(contents("Closing.txt"), file);
        if (answer == MessageBox::Answer::Save)
            QCOMPARE(form().Label1->text(), "The file has been saved.");
        if (!closes) { // and asks again next time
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
        form().Edit3->setText(name);
        m_answer = MessageBox::Answer::Save;
        QVERIFY(!form().close());
        QCOMPARE(m_questions.size(), 1);
        m_questions.clear();
        QCOMPARE(m_messages, QStringList{message});
        m_messages.clear();
        QVERIFY(form().isVisible());
        QCOMPARE(form().Memo1->lines(), QStringList{"unsaved"});
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // As the Save button: an existing file only on the second press for it.
    void savingOnCloseOverAnExistingFileWarnsFirst()
    {
        put("File.txt", "old");
        showWindow();
        typeText("new");
        form().Edit3->setText("File");
        m_answer = MessageBox::Answer::Save;
        QVERIFY(!form().close());
        QCOMPARE(contents("File.txt"), QByteArray("old"));
        QCOMPARE(form().Label1->text(), "Not yet overwritten, press button again: 1");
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
        const qint64 small = 10'000;
        const auto discard = MessageBox::Answer::Discard;
        const auto cancel = MessageBox::Answer::Cancel;
        QTest::newRow("changed, beyond the history, discarded")
            << true << small << discard << true << true;
        QTest::newRow("changed, beyond the history, cancelled")
            << true << small << cancel << true << false;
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
        const QStringList large{QString(20'000, u'x'), "end"};
        put("Large.txt", fileBytes(large));
        Memo::setUndoHistoryLimit(undoLimit);
        showWindow();
        typeText("my text");
        if (!changed)
            save("Mine");
        m_answer = answer;
        open("Large");
        QCOMPARE(m_questions.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(!m_questions.first().offersSave);
            QCOMPARE(m_questions.first().detail, "Do you want to discard your changes?");
            m_questions.clear();
        }
        QCOMPARE(form().Memo1->lines(), opened ? large : QStringList{"my text"});
        QCOMPARE(form().Memo1->isChanged(), !opened);
        if (opened && undoLimit == defaultUndoLimit) {
            form().Memo1->undo();
            QCOMPARE(form().Memo1->lines(), QStringList{"my text"});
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
        form().Memo1->setLines({"before"});
        open("In");
        QCOMPARE(form().Memo1->lines(), lines);
        QCOMPARE(m_messages, notice.isNull() ? QStringList() : QStringList{notice});
        m_messages.clear();
        QCOMPARE(form().Label1->text(), "Line: 2 Number of characters: 9");
        QVERIFY(!form().Memo1->isChanged());
        form().Memo1->undo();
        QCOMPARE(form().Memo1->lines(), QStringList{"before"});

        // Saved back, the file is UTF-16 little-endian with its mark, whatever it was.
        form().Memo1->redo();
        save("Out");
        QCOMPARE(contents("Out.txt"), fileBytes(lines));
    }
};

QTEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
