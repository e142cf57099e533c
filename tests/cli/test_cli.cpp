// The command line as scripts run it: a process with files, pipes, the
// environment and a terminal, compared with the library calls the window makes.
#include "cipher_fixture.h"
#include "sample_text.h"

#include "cipher/commands.h"
#include "files/file_format.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using quantum::CipherMode;

// Starts the built program as a child process and checks what a script would see: exit status,
// standard output and standard error. run() does one such exchange from start to end, while the
// terminal and large-input tests drive QProcess themselves because they must act while the process
// is still running. Expected results come from fixed strings, from the library's own encrypt and
// decrypt, or from a second run of the program. Throughout, status 0 means every line was done, 1
// that some line was left as it was, and 2 that the run failed. Tests share one temporary
// directory, so each writes the files it reads.
Q_DECLARE_METATYPE(CipherMode)

namespace {

// QUANTUM_CLI has to be defined by the build as a string literal, since QStringLiteral accepts
// nothing else.
const QString cli = QStringLiteral(QUANTUM_CLI);
const QString password = QStringLiteral("abc");

struct Result {
    // Stays -1 for a process that crashed. No test expects that value, so a crash fails any
    // comparison of the status.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the command line with `input` on its standard input and the password
// in the environment unless `environment` says otherwise.
Result run(const QStringList &arguments, const QByteArray &input = {},
           const QStringList &environment = {QStringLiteral("QUANTUM_PASSWORD=abc")},
           const QString &program = cli)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password set in the environment of whoever runs the tests is dropped first, so that an
    // empty `environment` really means none is given and the other sources can be tested alone.
    env.remove(QStringLiteral("QUANTUM_PASSWORD"));
    // Only the first '=' separates name from value: section(u'=', 1) returns everything after it,
    // so a password may itself contain '='.
    for (const QString &variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForStarted())
        qFatal("cannot start %s", qPrintable(program));
    // write() only queues the bytes, and closing the channel takes effect once they are sent. The
    // program then sees the end of its input; without that it would go on waiting for more.
    // waitForFinished() feeds the input and collects the output together, so neither pipe can fill
    // up and block the other.
    process.write(input);
    process.closeWriteChannel();
    // The limit is ten minutes in milliseconds. qFatal ends the whole test program instead of
    // failing one test, as no result could be compared.
    if (!process.waitForFinished(600'000))
        qFatal("%s did not finish", qPrintable(program));
    // exitCode() means something only after a normal exit, hence the check before it is used.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Ends every line with LF, the last one too: {"a", ""} becomes "a\n\n". linesOf() undoes this.
QByteArray utf8Text(const QStringList &lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// Takes off a single final break, so that "a\n\n" gives {"a", ""} and a trailing empty line
// survives. Removing all of them would hide a lost or added line.
QStringList linesOf(const QByteArray &utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// The most memory the process has held so far (VmHWM), in MB; 0 once it is gone.
// Its own figure, unlike the children's resource usage, which also counts the
// memory of this process at the time it started the child.
long peakMegabytes(qint64 pid)
{
    // A process that has not started or is gone has no such file and gives 0, which leaves the
    // maximum the caller keeps unchanged.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmHWM:   204800 kB". Skipping the six characters of the label and
    // taking the first word gives 204800, and dividing by 1024 gives 200 MB, rounded down.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return 0;
}

QString modeName(CipherMode mode)
{
    return mode == CipherMode::Proton     ? QStringLiteral("proton")
           : mode == CipherMode::Electron ? QStringLiteral("electron")
                                          : QStringLiteral("photon");
}

// The seed is fixed, so every call with the same count returns the same lines and a failure can be
// repeated. Some lines are empty, as SampleText::line() returns nothing for lengths below 4.
QStringList manyLines(int count)
{
    SampleText sample(7);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(sample.line());
    return lines;
}

// fromLatin1 maps each byte to the character of the same number, so no character goes beyond
// U+00FF and Photon can encrypt every line. The running number keeps the lines distinct.
QStringList latin1Lines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::fromLatin1("Ligne %1: d\xE9j\xE0 vu, \xA9 na\xEFve \xFF").arg(i));
    return lines;
}

// A failed check here marks the test as failed but returns only from this function, so the caller
// still goes on. The file is closed on return, which puts the bytes in place before a child
// process reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened looks the same as an empty one, so a caller that needs the
// difference must check that the result is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The directory belongs to the test object and lasts through all tests and data rows. A file left
// by one row is still there for the next, so a test that checks whether a file exists must remove
// it first.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void roundTrips_data()
    {
        QTest::addColumn<CipherMode>("mode");
        QTest::addColumn<bool>("noise");
        QTest::addColumn<bool>("utf16");
        for (const CipherMode mode : {CipherMode::Proton, CipherMode::Electron, CipherMode::Photon})
            for (const bool noise : {false, true})
                for (const bool utf16 : {false, true}) {
                    // Twelve combinations less the two of Proton with noise leave ten rows.
                    if (mode == CipherMode::Proton && noise)
                        continue; // Proton adds no noise
                    QTest::addRow("%s%s%s", qPrintable(modeName(mode)), noise ? " quantum" : "",
                                  utf16 ? " utf16" : "")
                        << mode << noise << utf16;
                }
    }
    // Enciphered and deciphered, a text comes back byte for byte, over pieces
    // of input too: final break or not, empty lines, CR LF in the window's files.
    void roundTrips()
    {
        QFETCH(CipherMode, mode);
        QFETCH(bool, noise);
        QFETCH(bool, utf16);
        QStringList lines = mode == CipherMode::Photon ? latin1Lines(15'000) : manyLines(15'000);
        // Puts in an empty line for every mode, as latin1Lines() produces none.
        lines.insert(3, QString());
        QByteArray text = utf16 ? quantum::encodeLines(lines) : utf8Text(lines);
        if (!utf16)
            text.chop(1); // no break after the last line
        QStringList encrypt{QStringLiteral("encrypt"), QStringLiteral("--mode"), modeName(mode)};
        if (noise)
            encrypt << QStringLiteral("--quantum");
        // No mode is passed, so decrypt has to find it from the ciphertext alone.
        QStringList decrypt{QStringLiteral("decrypt")};
        if (utf16) {
            encrypt << QStringLiteral("--utf16");
            decrypt << QStringLiteral("--utf16");
        }
        const Result enciphered = run(encrypt, text);
        QCOMPARE(enciphered.status, 0);
        QCOMPARE(enciphered.err, QByteArray());
        // The start of the text must not appear in the output; otherwise a program that merely
        // copied its input would pass the round trip.
        QVERIFY(!enciphered.out.contains(text.left(40)));
        const Result deciphered = run(decrypt, enciphered.out);
        QCOMPARE(deciphered.status, 0);
        QCOMPARE(deciphered.err, QByteArray());
        QVERIFY(deciphered.out == text);
    }

    void sameAsTheWindow_data()
    {
        QTest::addColumn<CipherMode>("mode");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("lines");
        const QString cjk = QString::fromUtf8("\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80 emoji");
        QTest::newRow("one letter") << CipherMode::Electron << password << QStringList{"a"};
        QTest::newRow("many scripts, Proton")
            << CipherMode::Proton << password << QStringList{cjk, "caf\u00E9", QString()};
        QTest::newRow("many scripts, Electron")
            << CipherMode::Electron << password << QStringList{cjk, "\u041F\u0440\u0438"};
        QTest::newRow("Latin-1, Photon") << CipherMode::Photon << password << latin1Lines(3);
        // Both sides are handed the whole password, so the ciphertexts agree only if the command
        // line and the library shorten it alike.
        QTest::newRow("password cut at 17")
            << CipherMode::Electron << QStringLiteral("a password of more than seventeen")
            << QStringList{"the same key as its first 17"};
        QTest::newRow("blanks around a line")
            << CipherMode::Electron << password << QStringList{"  spaced\t", "\u00A0"};
        QTest::newRow("a line too long is left")
            << CipherMode::Electron << password
            << QStringList{"before", QString(300'000, u'x'), "after"};
        QTest::newRow("Photon leaves a line beyond Latin-1")
            << CipherMode::Photon << password << QStringList{"ok", cjk};
        QTest::newRow("text of several pieces")
            << CipherMode::Electron << password << manyLines(20'000);
    }
    // Without "Quantum" the command line writes the very ciphertext of the
    // window's library call; with it, each deciphers what the other enciphers.
    void sameAsTheWindow()
    {
        QFETCH(CipherMode, mode);
        QFETCH(QString, password);
        QFETCH(QStringList, lines);
        const QStringList environment{QStringLiteral("QUANTUM_PASSWORD=") + password};
        const QStringList encrypt{QStringLiteral("encrypt"), QStringLiteral("--mode"),
                                  modeName(mode)};
        // Each library call gets a newly started state, so nothing carried over from an earlier
        // call can affect the result.
        quantum::CipherState state = fixture::startedState();
        const quantum::CipherOutcome window = quantum::encrypt(state, mode, password, lines, false);
        const Result plain = run(encrypt, utf8Text(lines), environment);
        // The expected status follows from the library's own counts. For {"ok", cjk} in Photon one
        // line is beyond Latin-1, so 0 + 1 > 0 and the program must return 1; with no line left it
        // must return 0.
        QCOMPARE(plain.status, window.count(quantum::LineResult::TooLong) +
                                           window.count(quantum::LineResult::BeyondLatin1) >
                                       0
                                   ? 1
                                   : 0);
        // Lines the library left as they were are compared too, so the program must leave the same
        // lines in the same places.
        QCOMPARE(linesOf(plain.out), window.lines);

        if (mode == CipherMode::Proton)
            return; // no noise
        // With noise the two ciphertexts are not compared with each other. The library deciphers
        // the program's output and the program deciphers the library's, and both must arrive at
        // the original lines, including any that encryption left alone.
        const Result noisy =
            run(encrypt + QStringList{QStringLiteral("--quantum")}, utf8Text(lines), environment);
        quantum::CipherState reader = fixture::startedState();
        QCOMPARE(quantum::decrypt(reader, password, linesOf(noisy.out), mode).lines, lines);
        quantum::CipherState writer = fixture::startedState();
        const QStringList windowNoisy = quantum::encrypt(writer, mode, password, lines, true).lines;
        // Only the text is compared here, not the status, because some rows contain lines that
        // were never enciphered.
        const Result back =
            run({QStringLiteral("decrypt"), QStringLiteral("--mode"), modeName(mode)},
                utf8Text(windowNoisy), environment);
        QCOMPARE(linesOf(back.out), lines);
    }

    // The password from a file, a descriptor and the environment: the same key.
    void passwordSources()
    {
        const QByteArray text = utf8Text({QStringLiteral("from every source")});
        // Made without --quantum, so the same key gives the same bytes and the runs below can be
        // compared directly. The check that it is not empty matters: if every run failed, all
        // outputs would be empty and equal.
        const QByteArray expected = run({QStringLiteral("encrypt")}, text).out;
        QVERIFY(!expected.isEmpty());
        // The final break must not become part of the password, or the key would differ from that
        // of "abc" in the environment. The descriptor case below does the same with CR LF.
        writeFile(path(QStringLiteral("password")), "abc\n");
        writeFile(path(QStringLiteral("text")), text);
        QCOMPARE(run({QStringLiteral("encrypt"), QStringLiteral("--password-file"),
                      path(QStringLiteral("password"))},
                     text, {})
                     .out,
                 expected);
        // Descriptor 0 here, the text from a file; descriptor 3 through the shell.
        QCOMPARE(run({QStringLiteral("encrypt"), QStringLiteral("--password-fd"),
                      QStringLiteral("0"), path(QStringLiteral("text"))},
                     "abc\r\n", {})
                     .out,
                 expected);
        // With sh -c the first argument after the script becomes $0 and the next $1, so the paths
        // need no quoting of their own. The shell opens the password file as descriptor 3, and
        // standard input stays free for the text.
        QCOMPARE(
            run({QStringLiteral("-c"), QStringLiteral("\"$0\" encrypt --password-fd 3 3<\"$1\""),
                 cli, path(QStringLiteral("password"))},
                text, {}, QStringLiteral("/bin/sh"))
                .out,
            expected);
        // The options win over the environment.
        QCOMPARE(run({QStringLiteral("encrypt"), QStringLiteral("--password-file"),
                      path(QStringLiteral("password"))},
                     text, {QStringLiteral("QUANTUM_PASSWORD=other")})
                     .out,
                 expected);
    }

    // Asked on the terminal: twice when encrypting, refused when the two differ.
    void terminalPrompt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("typed"); // one line after each prompt
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::newRow("encrypt, the same twice")
            << "encrypt" << QStringList{"abc", "abc"} << 0 << "";
        QTest::newRow("encrypt, two that differ")
            << "encrypt" << QStringList{"abc", "abd"} << 2 << "the two passwords typed differ";
        // Only one answer is listed, so the program must end by itself after it; a second prompt
        // would leave it waiting until the test's time limit.
        QTest::newRow("encrypt, too short, not asked again")
            << "encrypt" << QStringList{"ab"} << 2
            << "Password must be long, at least three characters";
        // The plain line is no ciphertext, so it is left as it was and the status is 1. The
        // password was accepted, so the output file is still written.
        QTest::newRow("decrypt, asked once")
            << "decrypt" << QStringList{"abc"} << 1 << "not written in the characters";
    }
    void terminalPrompt()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, typed);
        QFETCH(int, status);
        QFETCH(QString, told);
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("script (util-linux) is missing");
        writeFile(path(QStringLiteral("plain")), "a line\n");
        // The rows share the directory, and a file from an earlier row would upset the check at
        // the end.
        QFile::remove(path(QStringLiteral("prompted")));
        // script gives the program a terminal of its own; each answer is typed
        // once its prompt shows, after echo is off.
        QProcess terminal;
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUANTUM_PASSWORD"));
        terminal.setProcessEnvironment(env);
        // With -e, script returns the exit status of the command it runs, which is what lets
        // exitCode() be compared below. The single quotes keep paths with spaces whole, and
        // /dev/null takes the recording script would otherwise leave in a file.
        terminal.start(script, {QStringLiteral("-qec"),
                                QStringLiteral("'%1' %2 -o '%3' '%4'")
                                    .arg(cli, command, path(QStringLiteral("prompted")),
                                         path(QStringLiteral("plain"))),
                                QStringLiteral("/dev/null")});
        QByteArray shown;
        const QList<QByteArray> prompts{"Password: ", "Password again: "};
        // Neither prompt contains the other, so searching all the output so far cannot mistake the
        // first for the second. If a prompt does not come, the wait ends after ten seconds without
        // output and the check prints what was shown instead.
        for (qsizetype i = 0; i < typed.size(); ++i) {
            while (shown.count(prompts.at(i)) == 0 && terminal.waitForReadyRead(10'000))
                shown += terminal.readAll();
            QVERIFY2(shown.contains(prompts.at(i)), shown.constData());
            terminal.write(typed.at(i).toUtf8() + "\n");
        }
        QVERIFY(terminal.waitForFinished(30'000));
        shown += terminal.readAll();
        QCOMPARE(terminal.exitCode(), status);
        QVERIFY2(shown.contains(told.toUtf8()), shown.constData());
        // A terminal that echoes shows the Enter key as CR LF, so an echoed password would appear
        // as "abc\r\n".
        QVERIFY2(!shown.contains(typed.at(0).toUtf8() + "\r\n"), "the password was echoed");
        // Status 2 must leave no output file, while 0 and 1 both write one.
        QCOMPARE(QFile::exists(path(QStringLiteral("prompted"))), status != 2);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("told"); // each a line of standard error
        // Gives every row the same typed columns, so the rows can be written with plain braces. An
        // '@' in the arguments or messages stands for the temporary directory and is replaced in
        // failures().
        const auto row = [](const char *name, QStringList arguments, QByteArray input, int status,
                            QStringList told) {
            QTest::newRow(name) << arguments << input << status << told;
        };
        const QString name = QStringLiteral("quantum-encryption-cli: ");
        row("bad option", {"encrypt", "--colour"}, {}, 2,
            {name + "Unknown option 'colour'. (see --help)"});
        row("missing file", {"encrypt", "@/missing.txt"}, {}, 2,
            {name + "cannot open \"@/missing.txt\": No such file or directory"});
        row("a directory", {"decrypt", "@"}, {}, 2,
            {name + "cannot read \"@\": it is a directory"});
        // "line one\n" takes bytes 0 to 8 and "bad " 9 to 12, so \xC3 is at 13. It opens a
        // two-byte sequence that '(' cannot continue.
        row("bad UTF-8", {"encrypt"}, "line one\nbad \xC3(\n", 2,
            {name + "\"standard input\" is not UTF-8: invalid byte at offset 13"});
        // 9 << 20 is 9437184 bytes of 'A', the break is at offset 9437184 and the bad byte at
        // 9437185. The offset must count from the start of the whole input, and none of the good
        // text may have been written.
        row("bad UTF-8 after pieces of good text", {"decrypt"}, QByteArray(9 << 20, 'A') + "\n\xFF",
            2, {name + "\"standard input\" is not UTF-8: invalid byte at offset 9437185"});
        // The literal is split because 'a' is a hexadecimal digit and would otherwise be read as
        // part of the \xFE escape. The three bytes are a byte order mark and one byte left over,
        // at offset 2.
        row("odd UTF-16", {"encrypt", "--utf16"},
            "\xFF\xFE"
            "a",
            2,
            {name + "cannot read \"standard input\": ends in an odd byte, at offset 2, so it is "
                    "not UTF-16"});
        row("password too short", {"encrypt", "--password-fd", "3", "3<&0"}, {}, 2, {});
        row("the password and the text on standard input", {"decrypt", "--password-fd", "0"}, {}, 2,
            {name + "the password and the text cannot both come from standard input"});
        row("Photon leaves a line beyond Latin-1", {"encrypt", "--mode", "photon"},
            "ok\n\xE4\xB8\x96\xE7\x95\x8C\n", 1,
            {name + "standard input:2: left as it was: holds characters beyond Latin-1, which "
                    "Photon cannot encrypt",
             name + "1 line was left as it was"});
        // 600,000 characters are one more than Proton's limit of 599,999.
        row("a line too long", {"encrypt", "--mode", "proton"},
            "x\n" + QByteArray(600'000, 'y') + "\n", 1,
            {name + "standard input:2: left as it was: too long for Proton, which encrypts at "
                    "most 599,999 characters a line",
             name + "1 line was left as it was"});
        // The first line is valid and is decoded; 'g' is no hexadecimal digit, so only the second
        // line is left and reported.
        row("a radix decoder leaves a line", {"radix", "FFbase"}, "4869\n4g\n", 1,
            {name + "standard input:2: left as it was: not upper-case hexadecimal digits, which "
                    "FFbase reads",
             name + "1 line was left as it was"});
    }
    // Each failure is told in a line, with the status scripts test; nothing is written.
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QStringList, told);
        // QFETCH made local copies, so replacing in place does not change the data table.
        for (QString &argument : arguments)
            argument.replace(u'@', m_dir.path());
        for (QString &line : told)
            line.replace(u'@', m_dir.path());
        // This row needs a password of two characters from a file and an empty environment, as
        // run() would otherwise supply a valid password by default.
        if (QTest::currentDataTag() == QByteArray("password too short")) {
            writeFile(path(QStringLiteral("short")), "ab\n");
            const Result result = run({QStringLiteral("encrypt"), QStringLiteral("--password-file"),
                                       path(QStringLiteral("short"))},
                                      "text\n", {});
            QCOMPARE(result.status, 2);
            QCOMPARE(result.err, QByteArray("quantum-encryption-cli: Password must be long, at "
                                            "least three characters\n"));
            QCOMPARE(result.out, QByteArray());
            return;
        }
        const Result result = run(arguments, input);
        QCOMPARE(result.status, status);
        // Standard error is compared as a whole, so an extra warning fails the test as surely as a
        // missing one.
        QCOMPARE(QString::fromUtf8(result.err), told.join(u'\n') + u'\n');
        // Status 1 still writes the text, with the lines that could not be converted left in it;
        // only status 2 requires empty output.
        if (status == 2)
            QCOMPARE(result.out, QByteArray());
    }

    void wrongPassword()
    {
        const QByteArray text = utf8Text({QStringLiteral("one"), QStringLiteral("two")});
        const Result enciphered = run({QStringLiteral("encrypt")}, text);
        const Result result = run({QStringLiteral("decrypt")}, enciphered.out,
                                  {QStringLiteral("QUANTUM_PASSWORD=abd")});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, enciphered.out); // every line as it was
        // Each line is reported by its number, and when none could be decrypted a last line names
        // the password as the likely cause.
        QVERIFY(result.err.contains("standard input:2: left as it was: looks like Electron "
                                    "ciphertext but failed its check"));
        QVERIFY(result.err.endsWith(
            "quantum-encryption-cli: The password is probably wrong: no line was decrypted.\n"));
    }

    // -o: written whole or not at all, the user's own when new, its mode kept when replaced.
    void outputFile()
    {
        // A directory of its own, because the files in it are counted below.
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.txt"));
        const QString output = dir.filePath(QStringLiteral("out.txt"));
        writeFile(input, "some text\n");
        QFile::remove(output);
        QCOMPARE(run({QStringLiteral("encrypt"), QStringLiteral("-o"), output, input}).status, 0);
        // Qt reports the rights of the file's owner and of the current user separately, so both
        // pairs are expected. No group or other flag may be set, which makes this mode 0600.
        QCOMPARE(QFile::permissions(output),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const QByteArray enciphered = readFile(output);
        QVERIFY(!enciphered.isEmpty());

        // Opens the file to group and others, so that the last check can tell a kept mode from the
        // 0600 a new file gets.
        QFile::setPermissions(output, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                          QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
        // The bad byte is in the second line, so the run fails after text it could already have
        // converted.
        writeFile(dir.filePath(QStringLiteral("bad.txt")), "good\nbad \xFF\n");
        QCOMPARE(run({QStringLiteral("encrypt"), QStringLiteral("-o"), output,
                      dir.filePath(QStringLiteral("bad.txt"))})
                     .status,
                 2);
        // The earlier result must survive the failed run unchanged. The three files are in.txt,
        // out.txt and bad.txt.
        QCOMPARE(readFile(output), enciphered);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no half file left

        // The input replaced by its own result, as the file is written aside first.
        QCOMPARE(run({QStringLiteral("decrypt"), QStringLiteral("-o"), output, output}).status, 0);
        QCOMPARE(readFile(output), QByteArray("some text\n"));
        QVERIFY(QFile::permissions(output) & QFile::ReadOther);
    }

    // Decrypt into a file from files deciphers in the mode the text has shown
    // so far; when a later piece shows another, it deciphers again: the
    // result is the one of the text read through first, as for standard output.
    void decryptMatchesTheWholeTextsMode_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("Photon throughout") << QByteArray();
        QTest::newRow("a late line makes the text mixed") << QByteArray("plain 123\n");
    }
    void decryptMatchesTheWholeTextsMode()
    {
        QFETCH(QByteArray, ending);
        const Result photon =
            run({QStringLiteral("encrypt"), QStringLiteral("--mode"), QStringLiteral("photon")},
                utf8Text(latin1Lines(60'000)));
        // Guards the test itself: the ending has to come after the first piece, when the mode has
        // already been guessed, or no second pass would be needed.
        QVERIFY(photon.out.size() > (4 << 20)); // more than one piece before the ending
        const QString input = path(QStringLiteral("photon.txt"));
        writeFile(input, photon.out + ending);
        // Standard output is the reference here; the run with -o must then match it in status,
        // messages and text.
        const Result throughFirst = run({QStringLiteral("decrypt"), input});
        const QString output = path(QStringLiteral("photon-back.txt"));
        const Result guessed =
            run({QStringLiteral("decrypt"), QStringLiteral("-o"), output, input});
        QCOMPARE(guessed.status, throughFirst.status);
        QCOMPARE(guessed.err, throughFirst.err);
        QVERIFY(readFile(output) == throughFirst.out);
        // Photon when all is Photon; else the mode checked by default, Electron.
        QCOMPARE(throughFirst.status, ending.isEmpty() ? 0 : 1);
    }

    // Several inputs are one text, each ending its last line; - is standard input.
    void severalInputs()
    {
        // "second" has no break, yet must not run together with the next input, and the empty file
        // must add no line. The output is the hexadecimal of the bytes, so "first" gives
        // 6669727374.
        writeFile(path(QStringLiteral("a")), "first\nsecond");
        writeFile(path(QStringLiteral("b")), "");
        const Result result =
            run({QStringLiteral("radix"), QStringLiteral("baseFF"), path(QStringLiteral("a")),
                 path(QStringLiteral("b")), QStringLiteral("-")},
                "third\n");
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("6669727374\n7365636F6E64\n7468697264\n"));
    }

    void helpAndVersion()
    {
        const Result help = run({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Usage: quantum-encryption-cli encrypt"));
        const Result version = run({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QByteArray("quantum-encryption-cli " QUANTUM_VERSION "\n"));
    }

    // A text far larger than the memory the program holds streams through, and
    // comes back. QUANTUM_CLI_LARGE_MB sets its size, QUANTUM_CLI_PEAK_MB the
    // bound on the memory of each process (none when 0).
    void largeInputInBoundedMemory()
    {
        // An unset variable and one that is not a number both give 0, so either skips the test.
        const qint64 megabytes = qEnvironmentVariableIntValue("QUANTUM_CLI_LARGE_MB");
        const long peakBound = qEnvironmentVariableIntValue("QUANTUM_CLI_PEAK_MB");
        if (megabytes == 0)
            QSKIP("QUANTUM_CLI_LARGE_MB is not set");
        const QString cipher = path(QStringLiteral("large.qe"));
        QProcess encrypt;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUANTUM_PASSWORD"), QStringLiteral("a longer password"));
        encrypt.setProcessEnvironment(env);
        encrypt.start(cli, {QStringLiteral("encrypt"), QStringLiteral("--mode"),
                            QStringLiteral("electron"), QStringLiteral("--quantum"),
                            QStringLiteral("-o"), cipher});
        QVERIFY(encrypt.waitForStarted());
        // The text is never kept: the same seed produces it again for the comparison after
        // decrypting, so this process need not hold it either.
        SampleText text(11);
        long peak = 0;
        for (qint64 sent = 0; sent < megabytes << 20;) {
            const QByteArray piece = text.utf8(1 << 20);
            encrypt.write(piece);
            sent += piece.size();
            // At most about 4 MB may wait in QProcess's buffer before the next piece is made.
            // Without this wait a slow child would let the whole text pile up in this process.
            while (encrypt.bytesToWrite() > 4 << 20)
                QVERIFY(encrypt.waitForBytesWritten(60'000));
            peak = std::max(peak, peakMegabytes(encrypt.processId()));
        }
        encrypt.closeWriteChannel();
        // The short timeout turns the wait into a sampling loop. The kernel's figure is a
        // high-water mark, so a peak between two samples still shows in the next one.
        while (!encrypt.waitForFinished(100))
            peak = std::max(peak, peakMegabytes(encrypt.processId()));
        QCOMPARE(encrypt.exitCode(), 0);

        QProcess decrypt;
        decrypt.setProcessEnvironment(env);
        decrypt.start(cli, {QStringLiteral("decrypt"), cipher});
        QVERIFY(decrypt.waitForStarted());
        SampleText again(11);
        QByteArray expected;
        qint64 compared = 0;
        // Output can still be buffered after the process has ended, so the loop goes on until that
        // is read as well.
        while (decrypt.state() == QProcess::Running || decrypt.bytesAvailable() > 0) {
            peak = std::max(peak, peakMegabytes(decrypt.processId()));
            decrypt.waitForReadyRead(100);
            const QByteArray out = decrypt.readAllStandardOutput();
            // Generates just enough text to cover what has arrived. What is left over stays in
            // `expected` for the next turn, so the comparison does not depend on how the pipe
            // splits the output.
            while (expected.size() < out.size())
                expected += again.utf8(1 << 20);
            QVERIFY2(out == expected.first(out.size()), "the text came back changed");
            expected.remove(0, out.size());
            compared += out.size();
        }
        QCOMPARE(decrypt.exitCode(), 0);
        // Matching piece by piece would also accept text that stops early, so the total must reach
        // the size asked for.
        QVERIFY(compared >= megabytes << 20);
        QFile::remove(cipher);

        qInfo("%lld MB through encrypt and decrypt, the larger process peaking at %ld MB",
              megabytes, peak);
        // Shows that at least one sample was read; with a peak of 0 the bound below would hold
        // without having tested anything.
        QVERIFY(peak > 0);
        if (peakBound > 0)
            QVERIFY(peak < peakBound);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
