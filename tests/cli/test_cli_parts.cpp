// The command line's parts on their own: the command line read, UTF-8
// checked, input cut into pieces of whole lines and written back, passwords.
#include "cli/options.h"
#include "cli/password.h"
#include "cli/piece_reader.h"
#include "cli/text_writer.h"
#include "cli/utf8_check.h"

#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

using namespace quantum::cli;

namespace {

// What the arguments come to, in a word, for a table: "encrypt proton noise
// utf16 -o out [a b] fd 3", "help", or "error: <message>".
QString summary(const ParsedArguments &parsed)
{
    // The other outcomes are ruled out first, because std::get<Options> below throws when the
    // variant holds something else.
    if (std::holds_alternative<ShowHelp>(parsed))
        return QStringLiteral("help");
    if (std::holds_alternative<ShowVersion>(parsed))
        return QStringLiteral("version");
    if (const auto *error = std::get_if<UsageError>(&parsed))
        return QStringLiteral("error: ") + error->message;
    const Options &o = std::get<Options>(parsed);
    // Both tables are indexed by the enum's integer value, so their order must follow the order in
    // which the enumerators are declared. A reordering there would still compile and only give
    // wrong words here.
    static const char *const commands[] = {"encrypt", "decrypt", "radix"};
    static const char *const modes[] = {"proton", "electron", "photon"};
    QStringList words{QString::fromLatin1(commands[int(o.command)])};
    // Radix has its conversion shown in the place where encrypt and decrypt show their mode.
    if (o.command == Command::Radix)
        words << radixName(o.conversion);
    else
        words << QString::fromLatin1(modes[int(o.mode)]);
    if (o.noise)
        words << QStringLiteral("noise");
    if (o.utf16)
        words << QStringLiteral("utf16");
    // An empty name stands for standard output, so "-o -" adds no words here.
    if (!o.output.isEmpty())
        words << QStringLiteral("-o") << o.output;
    // The brackets are written even without inputs: none gives "[]", while a lone "-" gives "[-]".
    words << QStringLiteral("[%1]").arg(o.inputs.join(u' '));
    if (o.password.file)
        words << QStringLiteral("file") << *o.password.file;
    if (o.password.descriptor)
        words << QStringLiteral("fd") << QString::number(*o.password.descriptor);
    return words.join(u' ');
}

// Cuts the text into pieces as a reader of `pieceBytes` does and returns them.
QList<QByteArray> pieces(const QByteArray &text, bool utf16, qsizetype pieceBytes,
                         bool *endedWithBreak = nullptr)
{
    // The reader takes a file descriptor, so the text has to pass through a real file, which is
    // removed when this object goes out of scope.
    QTemporaryFile file;
    if (!file.open() || file.write(text) != text.size() || !file.seek(0))
        qFatal("cannot write a temporary file");
    // The reader works on the descriptor and does not see what QFile still holds in its own
    // buffer. The bytes must have reached the file, and the offset must be back at 0, before it
    // starts.
    file.flush();
    PieceReader reader(file.handle(), utf16, pieceBytes);
    QList<QByteArray> out;
    // An error also ends this loop, as next() then gives nothing. A failed read therefore shows up
    // as text missing from the result, which the caller compares with the input.
    while (const auto piece = reader.next())
        out.append(*piece);
    // Asked only once the loop is over, since the answer is about the end of the whole input and
    // not about one piece.
    if (endedWithBreak)
        *endedWithBreak = reader.endedWithBreak();
    return out;
}

// Puts the low byte of each code unit first and adds no mark: U+0A0D becomes the bytes 0D 0A. A
// character beyond U+FFFF comes out as its two surrogates, one after the other.
QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without that ending then runs once for each row, fetching the columns by
// name and type.
class TestCliParts : public QObject {
    Q_OBJECT

private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // The arguments are given without the program's name, so the command comes first in a row.
        const auto row = [](const char *name, QStringList arguments, const char *expected) {
            QTest::newRow(name) << arguments << QString::fromUtf8(expected);
        };
        row("encrypt defaults to electron, no noise, standard input", {"encrypt"},
            "encrypt electron []");
        // The mode is accepted whatever its case, and an option may still follow the input names.
        row("every option of encrypt",
            {"encrypt", "--mode", "Proton", "--quantum", "--utf16", "-o", "out", "a", "b",
             "--password-fd", "3"},
            "encrypt proton noise utf16 -o out [a b] fd 3");
        row("--mode=value and a password file",
            {"decrypt", "--mode=photon", "--password-file", "p", "-"}, "decrypt photon [-] file p");
        // The expected text is the same as if no -o were given.
        row("-o - is standard output", {"radix", "FFbase", "-o", "-"}, "radix FFbase []");
        row("radix names in any case", {"radix", "BASE64", "x"}, "radix base64 [x]");
        row("help after a command", {"encrypt", "--help"}, "help");
        row("version", {"--version"}, "version");
        row("no command", {}, "error: no command: encrypt, decrypt or radix (see --help)");
        row("unknown command", {"encipher"},
            "error: unknown command \"encipher\": encrypt, decrypt or radix (see --help)");
        row("unknown option", {"encrypt", "--bogus"},
            "error: Unknown option 'bogus'. (see --help)");
        row("unknown mode", {"encrypt", "--mode", "neutron"},
            "error: unknown mode \"neutron\": proton, electron or photon (see --help)");
        row("value missing", {"encrypt", "--mode"},
            "error: Missing value after '--mode'. (see --help)");
        // An option that belongs to another command is an error and is not silently ignored. The
        // same goes for the two radix rows below.
        row("noise on decrypt", {"decrypt", "--quantum"},
            "error: decrypt takes no --quantum (see --help)");
        row("password on radix", {"radix", "base64", "--password-file", "p"},
            "error: radix takes no --password-file (see --help)");
        row("mode on radix", {"radix", "base64", "--mode", "proton"},
            "error: radix takes no --mode (see --help)");
        row("radix without conversion", {"radix"},
            "error: radix needs a conversion: base64, base256, baseFF or FFbase (see --help)");
        row("unknown conversion", {"radix", "base32"},
            "error: unknown conversion \"base32\": base64, base256, baseFF or FFbase (see --help)");
        row("two password sources", {"encrypt", "--password-file", "p", "--password-fd", "3"},
            "error: give either --password-file or --password-fd, not both (see --help)");
        row("descriptor not a number", {"encrypt", "--password-fd", "x"},
            "error: --password-fd needs a file descriptor number, not \"x\" (see --help)");
        // The short form is reported under its long name, so -o appears as --output in the
        // message.
        row("an option twice", {"encrypt", "-o", "a", "-o", "b"},
            "error: --output is given more than once (see --help)");
        // Standard input can be read to its end only once, so a second "-" would have nothing left
        // to give.
        row("standard input twice", {"encrypt", "-", "-"},
            "error: standard input (-) is named more than once (see --help)");
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(summary(parseArguments(arguments)), expected);
    }

    void utf8Check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The offset is that of the first byte of the bad sequence, not of the byte at which the
        // check fails.
        QTest::addColumn<int>("firstInvalid"); // -1: valid
        QTest::newRow("empty") << QByteArray() << -1;
        // Seventeen letters make two steps of eight bytes and leave one byte to be checked by
        // itself.
        QTest::newRow("ASCII past the eight-byte steps") << QByteArray("abcdefghijklmnopq") << -1;
        // Sequences of one, two, three and four bytes follow each other, then one ASCII byte shows
        // that the check is back in step.
        QTest::newRow("every length of sequence")
            << QByteArray("a\xC3\xA9\xE4\xB8\x96\xF0\x9F\x98\x80z") << -1;
        QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << -1;
        // Ten letters put the bad byte at offset 10, past the first eight bytes, so the offset
        // must count the step already taken.
        QTest::newRow("lone continuation after ASCII run") << QByteArray("abcdefghij\x80") << 10;
        QTest::newRow("invalid lead byte") << QByteArray("ab\xFF") << 2;
        // C0 AF would decode to U+002F, the slash, which fits in one byte. UTF-8 allows only the
        // shortest form.
        QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF") << 0;
        // E0 80 AF is the slash again, spread over three bytes. The offset is 1 because of the x
        // before it.
        QTest::newRow("overlong three bytes") << QByteArray("x\xE0\x80\xAF") << 1;
        // ED A0 80 would decode to U+D800, a surrogate, which UTF-8 may not hold.
        QTest::newRow("surrogate") << QByteArray("ab\xED\xA0\x80") << 2;
        // F4 90 80 80 would be U+110000, one past the highest code point tested above.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
        // E4 calls for two more bytes and only one is there. The offset reported is that of E4
        // itself, 3.
        QTest::newRow("cut off at the end") << QByteArray("abc\xE4\xB8") << 3;
        QTest::newRow("second byte not a continuation") << QByteArray("\xC3(") << 0;
    }
    void utf8Check()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, firstInvalid);
        QCOMPARE(firstInvalidUtf8(bytes).value_or(-1), qsizetype(firstInvalid));
    }

    // Whatever the piece size, the pieces end at line breaks (but the last),
    // a CR LF is never cut, and together they are the input without its mark.
    void piecesAreWholeLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("utf16");
        QTest::addColumn<QByteArray>("text"); // the input without its mark
        QTest::addColumn<bool>("endedWithBreak");
        // Holds all three kinds of break, an empty line, characters of two and three bytes, and no
        // break at its end.
        const QByteArray mixed = QByteArray("one\r\ntwo\rthree\n\n\xC3\xA9\xE4\xB8\x96\r\nlast");
        QTest::newRow("UTF-8, every break") << mixed << false << mixed << false;
        QTest::newRow("UTF-8 mark left out") << QByteArray("\xEF\xBB\xBF") + mixed + "\n"
                                             << false << mixed + "\n"
                                             << true;
        // A CR at the end of a piece may be half of a CR LF, so here the reader has to settle each
        // time that no LF follows.
        QTest::newRow("only CR breaks")
            << QByteArray("a\rb\rc\r") << false << QByteArray("a\rb\rc\r") << true;
        const QString text =
            QString::fromUtf8("one\r\ntwo\rthree\n\n\xC3\xA9\xE4\xB8\x96\r\nlast\n");
        QTest::newRow("UTF-16 with mark")
            << QByteArray("\xFF\xFE") + utf16le(text) << true << utf16le(text) << true;
        QTest::newRow("UTF-16 without mark") << utf16le(text) << true << utf16le(text) << true;
        // U+0A0D and U+0D0A hold the bytes of LF and CR at odd offsets.
        const QString shifted = QString::fromUtf16(u"\u0A0D\u0D0Aab\r\ncd");
        // In memory the two characters are 0D 0A 0A 0D, which a search byte by byte would take for
        // breaks. The only real break is the CR LF after "ab".
        QTest::newRow("UTF-16 break bytes inside code units")
            << utf16le(shifted) << true << utf16le(shifted) << false;
    }
    void piecesAreWholeLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, utf16);
        QFETCH(QByteArray, text);
        QFETCH(bool, endedWithBreak);
        // The small sizes are shorter than most lines, and 1 is even less than a UTF-16 code unit,
        // so a piece must be able to grow until it reaches a break. With 1024 each input fits in
        // one piece.
        for (const qsizetype size : {1, 2, 3, 5, 8, 1024}) {
            bool ended = false;
            const QList<QByteArray> got = pieces(input, utf16, size, &ended);
            QCOMPARE(got.join(), text);
            QCOMPARE(ended, endedWithBreak);
            const qsizetype unit = utf16 ? 2 : 1;
            // The last piece is left out, as it may end without a break. The bound also keeps
            // got.at(i + 1) below within the list.
            for (qsizetype i = 0; i + 1 < got.size(); ++i) {
                const QByteArray &piece = got.at(i);
                QVERIFY2(piece.size() % unit == 0, "a piece cuts a code unit");
                // In UTF-16 the low byte comes first, so the byte that tells a break is two from
                // the end: LF is 0A 00.
                const char last = piece.at(piece.size() - unit);
                QVERIFY2(last == '\n' || last == '\r', "a piece does not end at a break");
                if (last == '\r')
                    QVERIFY2(got.at(i + 1).at(0) != '\n', "a CR LF is cut");
            }
        }
    }

    void oddUtf16IsAnError()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        // The literal is split because \xFE followed directly by "a" would be read as one longer
        // hex escape. The length is given because the text holds a zero byte. The mark takes
        // offsets 0 and 1, "a" takes 2 and 3, and "b" is left alone at 4.
        file.write("\xFF\xFE"
                   "a\0b",
                   5);
        file.flush();
        file.seek(0);
        PieceReader reader(file.handle(), true, 1024);
        // Nothing is handed out, not even the whole "a" before the odd byte. error() is what tells
        // this from an ordinary end of input.
        QVERIFY(!reader.next());
        QCOMPARE(reader.error().value_or(QString()),
                 QStringLiteral("ends in an odd byte, at offset 4, so it is not UTF-16"));
    }

    // Pieces written one after another give the text that one piece gives.
    void writtenPiecesJoinAsOne_data()
    {
        QTest::addColumn<bool>("utf16");
        QTest::addColumn<bool>("endsWithBreak");
        QTest::addColumn<QByteArray>("expected");
        // The lines are a, é, an empty one, b and c. UTF-8 is written with LF, while the UTF-16
        // rows below expect CR LF.
        QTest::newRow("UTF-8") << false << false << QByteArray("a\n\xC3\xA9\n\nb\nc");
        QTest::newRow("UTF-8 ending with a break")
            << false << true << QByteArray("a\n\xC3\xA9\n\nb\nc\n");
        QTest::newRow("UTF-16, mark once")
            << true << false
            << QByteArray("\xFF\xFE") + utf16le(QString::fromUtf8("a\r\n\xC3\xA9\r\n\r\nb\r\nc"));
        QTest::newRow("UTF-16 ending with a break")
            << true << true
            << QByteArray("\xFF\xFE") +
                   utf16le(QString::fromUtf8("a\r\n\xC3\xA9\r\n\r\nb\r\nc\r\n"));
    }
    void writtenPiecesJoinAsOne()
    {
        QFETCH(bool, utf16);
        QFETCH(bool, endsWithBreak);
        QFETCH(QByteArray, expected);
        TextWriter writer(utf16);
        // A piece without lines comes first and must add neither a line nor a break.
        QByteArray out = writer.encode({});
        out += writer.encode({QStringLiteral("a"), QString::fromUtf8("\xC3\xA9")});
        // A list with one empty string is an empty line, unlike the empty list above, and so gives
        // two breaks in a row in the result.
        out += writer.encode({QString()});
        out += writer.encode({QStringLiteral("b"), QStringLiteral("c")});
        // The break between two pieces has to appear without help from the caller. The argument
        // decides only about the one after the last line.
        out += writer.finish(endsWithBreak);
        QCOMPARE(out, expected);
    }

    void emptyText()
    {
        TextWriter utf8(false);
        // Without lines there is nothing to end, so no break is written even though one is asked
        // for.
        QCOMPARE(utf8.finish(true), QByteArray());
        TextWriter utf16(true);
        // The mark is written even for an empty text in UTF-16.
        QCOMPARE(utf16.finish(false), QByteArray("\xFF\xFE"));
    }

    void passwordBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Null differs from empty here: an empty but non-null string would mean an accepted, empty
        // password.
        QTest::addColumn<QString>("password"); // null: refused
        QTest::newRow("line break dropped") << QByteArray("secret\n") << QStringLiteral("secret");
        QTest::newRow("CR LF dropped") << QByteArray("secret\r\n") << QStringLiteral("secret");
        // Only the last break goes. What stands before it belongs to the password, as do the
        // trailing spaces in the next row.
        QTest::newRow("only one break dropped")
            << QByteArray("secret\n\n") << QStringLiteral("secret\n");
        QTest::newRow("no break") << QByteArray("sec ret ") << QStringLiteral("sec ret ");
        QTest::newRow("UTF-8") << QByteArray("p\xC3\xA4ss\n") << QString::fromUtf8("p\xC3\xA4ss");
        // E4 opens a sequence of three bytes, but the "s" after it cannot continue one.
        QTest::newRow("not UTF-8") << QByteArray("p\xE4ss") << QString();
    }
    void passwordBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        const PasswordOrError got = passwordFromBytes(bytes, QStringLiteral("the file"));
        if (password.isNull()) {
            // The name passed in for the source becomes the start of the message.
            QCOMPARE(std::get<PasswordError>(got).message, QStringLiteral("the file is not UTF-8"));
            return;
        }
        QCOMPARE(std::get<QString>(got), password);
    }

    void passwordSources()
    {
        // A descriptor, read to its end.
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        // The twelve bytes fit in the pipe's buffer, so the write does not wait for a reader. The
        // writing end must then be closed before the password is read, or the end of the input
        // would never come and the test would hang.
        QVERIFY(::write(ends[1], "from a pipe\n", 12) == 12);
        ::close(ends[1]);
        PasswordSource source;
        source.descriptor = ends[0];
        QCOMPARE(std::get<QString>(readPassword(source, true)), QStringLiteral("from a pipe"));
        ::close(ends[0]);

        // The environment when no option names a source.
        qputenv("QUANTUM_PASSWORD", "from the environment");
        QCOMPARE(std::get<QString>(readPassword({}, true)), QStringLiteral("from the environment"));
        // Two characters, one short of the minimum: the length is checked for a password from the
        // environment too.
        qputenv("QUANTUM_PASSWORD", "ab");
        QCOMPARE(std::get<PasswordError>(readPassword({}, true)).message,
                 QStringLiteral("Password must be long, at least three characters"));
        // The environment is shared by the whole process, so the variable must not stay behind for
        // later checks.
        qunsetenv("QUANTUM_PASSWORD");

        PasswordSource missing{QStringLiteral("/nonexistent/password"), std::nullopt};
        // Only the start is compared, which leaves the reason after the colon open.
        QVERIFY(std::get<PasswordError>(readPassword(missing, false))
                    .message.startsWith(
                        QStringLiteral("cannot open password file \"/nonexistent/password\": ")));
    }

    void confirmation()
    {
        QCOMPARE(std::get<QString>(confirmedPassword(QStringLiteral("abc"), QStringLiteral("abc"))),
                 QStringLiteral("abc"));
        QCOMPARE(
            std::get<PasswordError>(confirmedPassword(QStringLiteral("abc"), QStringLiteral("abd")))
                .message,
            QStringLiteral("the two passwords typed differ"));
    }
};

// The guiless main needs no display. The .moc file is included because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliParts)
#include "test_cli_parts.moc"
