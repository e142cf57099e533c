/*
 * Checks the reading, writing and listing of text files in one folder, on a real file system with
 * Unix modes. The functions under test take a bare name and look it up in the folder given to
 * setTextFolder, which is shared state: init points it at an emptied temporary folder before each
 * test and row, and a test may point it elsewhere for its own run. The helpers put, contents and
 * mode reach the disk directly, so bytes and modes can be checked without going through those
 * functions. Failures come back as text that names the path and the reason.
 */
#include "files/file_format.h"
#include "files/text_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quantum;

namespace {

// The usual umask, whatever the test runs under: files 0644 and folders 0755
// unless the program asks for less.
class UsualUmask {
public:
    // umask returns the mask it replaces, which is kept to be put back. The mask belongs to the
    // whole process, and the destructor restores it even when a failed check returns early from
    // the test.
    UsualUmask() : m_before(umask(022)) {}
    ~UsualUmask() { umask(m_before); }
    UsualUmask(const UsualUmask &) = delete;
    UsualUmask &operator=(const UsualUmask &) = delete;

private:
    mode_t m_before;
};

} // namespace

class TestTextFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString inFolder(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    // Creates or empties the file and fills it, but makes no folder above it: that has to exist. A
    // failed QVERIFY returns only from this helper, so the calling test is marked as failed and
    // still runs on.
    void put(const QString &relative, const QByteArray &bytes = "x")
    {
        QFile file(inFolder(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray contents(const QString &relative) const
    {
        QFile file(inFolder(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Gives the permission bits with set-user-ID, set-group-ID and sticky but without the file
    // type, or -1 when stat fails, which matches no mode.
    int mode(const QString &relative) const
    {
        struct stat info {};
        if (stat(QFile::encodeName(inFolder(relative)).constData(), &info) != 0)
            return -1;
        return int(info.st_mode & 07777);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // removeRecursively takes the folder itself away too, so it is made again before it
        // becomes the text folder.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        setTextFolder(m_dir.path());
    }

    void cleanupTestCase() { setTextFolder(QString()); }

    void theFolderIsThePlatformsAppDataFolder()
    {
        // An empty folder name ends the override made in init and brings back the platform's own
        // folder.
        setTextFolder(QString());
        QCOMPARE(textFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QVERIFY(!textFolder().isEmpty());
    }

    void aNameBecomesAPathUnchanged()
    {
        QCOMPARE(textFilePath("File"), m_dir.path() + "/File.txt");
        QCOMPARE(textFilePath(" sub/My notes.txt "), m_dir.path() + "/ sub/My notes.txt .txt");
    }

    void namesThatLeaveTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "File" << true;
        QTest::newRow("spaces and dots") << " my.notes " << true;
        QTest::newRow("subfolder") << "sub/deeper/notes" << true;
        // a..b and ..c pass, since only a component that is exactly two dots leads to the parent.
        // The rows below show that a backslash separates components just as a slash does.
        QTest::newRow("two dots inside a component") << "a..b/..c" << true;
        QTest::newRow("one dot component") << "./notes" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("parent first") << "../notes" << false;
        QTest::newRow("parent inside") << "sub/../../notes" << false;
        QTest::newRow("parent with backslash") << "sub\\..\\notes" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("root by backslash") << "\\notes" << false;
        QTest::newRow("network share") << "\\\\server\\share\\notes" << false;
        QTest::newRow("drive") << "C:notes" << false;
        QTest::newRow("drive and root") << "c:/notes" << false;
        // The length is given so that the zero stays in the name. A system call would take the
        // path to end there, without the .txt that follows.
        QTest::newRow("U+0000 cuts the path short") << QString::fromUtf16(u"a\0b", 3) << false;
    }
    void namesThatLeaveTheFolderAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedFileName(name), allowed);
    }

    void listingRule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("listedAs"); // null when not listed
        QTest::newRow("notes.txt") << "notes.txt"
                                   << "notes";
        QTest::newRow("notes.TXT") << "notes.TXT" << QString();
        // A base with a dot of its own is not listed, though isAllowedFileName accepts such names.
        QTest::newRow("a.b.txt") << "a.b.txt" << QString();
        QTest::newRow("notes") << "notes" << QString();
        QTest::newRow("notes.txt.bak") << "notes.txt.bak" << QString();
        QTest::newRow("spaces kept") << " my notes .txt"
                                     << " my notes ";
        QTest::newRow(".txt alone has an empty base") << ".txt"
                                                      << "";
    }
    void listingRule()
    {
        QFETCH(QString, file);
        QFETCH(QString, listedAs);
        const std::optional<QString> name = listedName(file);
        QCOMPARE(name.has_value(), !listedAs.isNull());
        if (name)
            QCOMPARE(*name, listedAs);
    }

    void listingShowsFilesOfTheFolderOnly()
    {
        for (const char *file :
             {"notes.txt", "notes.TXT", "a.b.txt", "notes", "notes.txt.bak", "x.txt", "y.txt"})
            put(file);
        QVERIFY(QDir(m_dir.path()).mkdir("folder.txt"));
        QVERIFY(QDir(m_dir.path()).mkdir("sub"));
        put("sub/inner.txt");
        QStringList names = listTextFiles();
        names.sort();
        QCOMPARE(names, (QStringList{"notes", "x", "y"}));
    }

    void listingAMissingFolderListsNothing()
    {
        setTextFolder(inFolder("missing"));
        QCOMPARE(listTextFiles(), QStringList());
    }

    void writingIsByteExactAndCreatesTheFolder()
    {
        setTextFolder(inFolder("fresh/machine"));
        // Neither the folder nor its parent exists yet. Asking for a file in it simply gives
        // false, and the first write makes both.
        QVERIFY(!textFileExists("File"));
        QCOMPARE(writeTextFile("File", {"a", QString::fromUtf16(u"\u00A0\U0001F600")}),
                 std::nullopt);
        QVERIFY(textFileExists("File"));
        // After the mark come 61 00 for a, CR LF as 0D 00 0A 00, A0 00 for the no-break space and
        // the pair D83D DE00. fromHex skips the spaces.
        QCOMPARE(contents("fresh/machine/File.txt"),
                 QByteArray::fromHex("fffe 6100 0d000a00 a000 3dd800de"));
    }

    void writeThenReadGivesTheLinesBack()
    {
        const QStringList lines{"\tone", QString(), QString::fromUtf16(u"\u4E16\u00A0\U0001F600")};
        // Writing makes the text folder, but not a subfolder that is part of the file name, so sub
        // has to be there first.
        QVERIFY(QDir(m_dir.path()).mkdir("sub"));
        QCOMPARE(writeTextFile("sub/notes", lines), std::nullopt);
        const TextFile file = readTextFile("sub/notes");
        QCOMPARE(file.error, std::nullopt);
        QCOMPARE(file.lines, lines);
    }

    void aNewFolderAndANewFileAreTheOwnersOnly()
    {
        // Under umask 022 a plain mkdir gives 0755 and a plain new file 0644, so the 0700 and 0600
        // below show that writeTextFile narrows them itself.
        const UsualUmask usual;
        setTextFolder(inFolder("home/.local/share/app"));
        QCOMPARE(writeTextFile("File", {"secret"}), std::nullopt);
        QCOMPARE(mode("home/.local/share/app"), 0700);
        QCOMPARE(mode("home/.local/share/app/File.txt"), 0600);
        QCOMPARE(mode("home/.local/share"), 0755); // the folders above are the system's
        QCOMPARE(writeTextFile("Second", {"secret"}), std::nullopt);
        QCOMPARE(mode("home/.local/share/app/Second.txt"), 0600);
    }

    void anExistingFolderKeepsItsMode()
    {
        const UsualUmask usual;
        QVERIFY(QDir(m_dir.path()).mkdir("shared"));
        QCOMPARE(mode("shared"), 0755);
        setTextFolder(inFolder("shared"));
        QCOMPARE(writeTextFile("File", {"x"}), std::nullopt);
        QCOMPARE(mode("shared"), 0755);
        QCOMPARE(mode("shared/File.txt"), 0600);
    }

    void anOverwrittenFileKeepsItsMode_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("0640: the group may read") << 0640;
        QTest::newRow("0644: everyone may read") << 0644;
        QTest::newRow("0600: its owner's only") << 0600;
    }
    void anOverwrittenFileKeepsItsMode()
    {
        QFETCH(int, before);
        const UsualUmask usual;
        put("File.txt", "old");
        // put leaves the file at 0644 under this umask; chmod is not subject to the umask and sets
        // the row's mode exactly.
        QVERIFY(chmod(QFile::encodeName(inFolder("File.txt")).constData(), mode_t(before)) == 0);
        QCOMPARE(writeTextFile("File", {"new"}), std::nullopt);
        QCOMPARE(contents("File.txt"), encodeLines({"new"}));
        QCOMPARE(mode("File.txt"), before);
    }

    void readingTellsHowTheFileWasRead()
    {
        put("File.txt", "caf\xC3\xA9\n\xF0\x9F\x98\x80");
        const TextFile file = readTextFile("File");
        QCOMPARE(file.error, std::nullopt);
        QCOMPARE(file.lines, (QStringList{QString::fromUtf16(u"caf\u00E9"),
                                          QString::fromUtf16(u"\U0001F600")}));
        QCOMPARE(file.encoding, TextEncoding::Utf8);
    }

    void writingReplacesAnExistingFile()
    {
        // The new content is 8 bytes, 2 for the mark and 6 for the letters, so any rest of the
        // 1000 old ones would show. Listing hidden files as well catches a temporary file left
        // behind.
        put("File.txt", QByteArray(1000, 'x'));
        QCOMPARE(writeTextFile("File", {"new"}), std::nullopt);
        QCOMPARE(contents("File.txt"), encodeLines({"new"}));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"File.txt"});
    }

    void writeErrorsNameThePathAndTheReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing subfolder") << "missing/notes"
                                           << "No such file or directory";
        QTest::newRow("a file where a folder should be") << "plain/notes"
                                                         << "Not a directory";
        // folder.txt is a directory here. The wording of the reason is left open for this case: an
        // empty reason only asks that some text follows the path.
        QTest::newRow("a folder where the file should be") << "folder"
                                                           << "";
        QTest::newRow("refused name") << "../notes"
                                      << "The file name is not allowed";
    }
    void writeErrorsNameThePathAndTheReason()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        put("plain");
        QVERIFY(QDir(m_dir.path()).mkdir("folder.txt"));
        const FileError error = writeTextFile(name, {"text"});
        QVERIFY(error);
        const QString prefix =
            QStringLiteral("Cannot create file \"%1\". ").arg(textFilePath(name));
        QVERIFY2(error->startsWith(prefix), qPrintable(*error));
        QVERIFY2(error->size() > prefix.size(), "the system's reason follows the path");
        if (!reason.isEmpty())
            QCOMPARE(error->mid(prefix.size()), reason);
        // The name ../notes would have landed beside the temporary folder, so nothing may be there
        // after the write was refused.
        QVERIFY(!QFile::exists(inFolder("../notes.txt")));
    }

    void aFailedWriteLeavesTheOldFileWhole()
    {
        // The longest name the file system takes leaves no room for the name
        // of the temporary file that replaces it.
        const QString name(251, u'n');
        put(name + ".txt", "old");
        const FileError error = writeTextFile(name, {"new"});
        QVERIFY(error);
        QVERIFY(error->startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(textFilePath(name))));
        QCOMPARE(contents(name + ".txt"), QByteArray("old"));
    }

    void readErrorsNameThePathAndTheReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "gone"
                                      << "No such file or directory";
        QTest::newRow("a file where a folder should be") << "plain/notes"
                                                         << "Not a directory";
        QTest::newRow("refused name") << "/etc/passwd"
                                      << "The file name is not allowed";
    }
    void readErrorsNameThePathAndTheReason()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        put("plain");
        const TextFile file = readTextFile(name);
        QCOMPARE(file.error,
                 QStringLiteral("Cannot open file \"%1\". %2").arg(textFilePath(name), reason));
        // With an error the list of lines stays empty, so a caller gets no half-read text.
        QCOMPARE(file.lines, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestTextFiles)
#include "test_text_files.moc"
