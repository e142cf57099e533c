/*
 * Checks how lines of text become the bytes of a file and how bytes become lines again. Writing
 * gives UTF-16 little-endian with a byte-order mark and CR LF between lines. Reading also takes
 * big-endian UTF-16 and UTF-8, finds the encoding from the mark or, without one, from the bytes,
 * and reports what it dropped or replaced. The tables pair exact bytes with exact lines, built
 * from the small helpers and marks at the top; further tests cover the round trip, the notice for
 * the user and text decoded in pieces.
 */
#include "files/file_format.h"

#include <QTest>

using quantum::decodeText;
using quantum::encodeLines;
using quantum::TextEncoding;

namespace {

// Takes ints, because a value such as 0xFF in braces would be a narrowing error where char is
// signed. Zero values are kept, whereas a plain string literal would end at the first one.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The code units of a text as little-endian bytes, without byte-order mark.
QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The high byte goes first, the reverse of utf16le: U+4E16 gives 4E 16 here and 16 4E there.
QByteArray utf16be(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

const QByteArray mark = bytes({0xFF, 0xFE});
const QByteArray bigEndianMark = bytes({0xFE, 0xFF});
const QByteArray utf8Mark = bytes({0xEF, 0xBB, 0xBF});

// Lets decodeText find the encoding and keeps only the lines. It shares its name with
// quantum::decodeLines, which is told the encoding by its caller, so calls to that one are written
// with the namespace.
QStringList decodeLines(const QByteArray &file)
{
    return decodeText(file).lines;
}

const QString manyScripts =
    QString::fromUtf16(u"Caf\u00E9 \u041F\u0440\u0438\u0432\u0435\u0442 "
                       u"\u4E16\u754C\r\n\U0001F600 \u05E9\u05DC\u05D5\u05DD");
const QStringList manyScriptsLines{
    QString::fromUtf16(u"Caf\u00E9 \u041F\u0440\u0438\u0432\u0435\u0442 \u4E16\u754C"),
    QString::fromUtf16(u"\U0001F600 \u05E9\u05DC\u05D5\u05DD")};

} // namespace

// Lets a test table carry the enum as a column that QFETCH can read back. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(TextEncoding)

class TestFileFormat : public QObject {
    Q_OBJECT

private slots:
    void encodingIsByteExact_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("two lines: CR LF between, none after")
            << QStringList{"a", "b"} << mark + bytes({'a', 0, '\r', 0, '\n', 0, 'b', 0});
        // A list without lines and a list with one empty line have no break to write, so both give
        // the same two bytes. Reading those gives no line, which means that a single empty line
        // does not survive the round trip.
        QTest::newRow("no line is the bare mark") << QStringList{} << mark;
        QTest::newRow("one empty line is the bare mark too") << QStringList{QString()} << mark;
        QTest::newRow("two empty lines are one break")
            << QStringList{QString(), QString()} << mark + bytes({'\r', 0, '\n', 0});
        QTest::newRow("surrogate pair, low unit first in each pair of bytes")
            << QStringList{QString::fromUtf16(u"\U0001F600")}
            << mark + bytes({0x3D, 0xD8, 0x00, 0xDE});
        QTest::newRow("lone surrogate kept as it is")
            << QStringList{QString(QChar(0xDC00))} << mark + bytes({0x00, 0xDC});
    }
    void encodingIsByteExact()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, expected);
        QCOMPARE(encodeLines(lines), expected);
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << mark + utf16le("one\r\ntwo") << QStringList{"one", "two"};
        QTest::newRow("lone CR") << mark + utf16le("one\rtwo") << QStringList{"one", "two"};
        QTest::newRow("lone LF") << mark + utf16le("one\ntwo") << QStringList{"one", "two"};
        // Only CR followed by LF is one break. In the other order each ends a line, which leaves
        // an empty one between them.
        QTest::newRow("LF CR is two breaks")
            << mark + utf16le("one\n\rtwo") << QStringList{"one", QString(), "two"};
        QTest::newRow("final break gives a final empty line")
            << mark + utf16le("one\r\n") << QStringList{"one", QString()};
        QTest::newRow("final lone CR too") << mark + utf16le("one\r") << QStringList{"one", ""};
        QTest::newRow("only a break") << mark + utf16le("\r\n") << QStringList{"", ""};
        QTest::newRow("no byte-order mark")
            << utf16le(QString::fromUtf16(u"\u00FCber\r\n\u4E16"))
            << QStringList{QString::fromUtf16(u"\u00FCber"), QString::fromUtf16(u"\u4E16")};
        QTest::newRow("bare mark has no line") << mark << QStringList{};
        QTest::newRow("empty file has no line") << QByteArray() << QStringList{};
        QTest::newRow("only the first mark is skipped")
            << mark + mark + utf16le("x") << QStringList{QChar(0xFEFF) + QString("x")};
        // The length of 6 is given because the text holds zeros, and without it fromUtf16 would
        // stop at the first. The zero after the break is dropped too, so the last line is empty.
        QTest::newRow("U+0000 dropped, as the memo does")
            << mark + utf16le(QString::fromUtf16(u"a\0b\r\n\0", 6)) << QStringList{"ab", ""};
    }
    void decoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        const QStringList decoded = decodeLines(file);
        QCOMPARE(decoded, lines);
        // Made at its length: a list grown line by line leaves its old copies behind.
        QCOMPARE(decoded.capacity(), decoded.size());
    }

    // Bytes at an odd address, where no code unit can be read in place, read
    // as any others.
    void bytesAtAnOddAddress()
    {
        // One byte in front moves every code unit along by one. The address of the view is checked
        // below, since the test would prove nothing if the array itself began at an odd address.
        const QByteArray shifted = 'x' + utf16le(QString::fromUtf16(u"one\r\ntwo\n\u00FC\0!", 12));
        const QByteArrayView bytes = QByteArrayView(shifted).sliced(1);
        QCOMPARE(quintptr(bytes.data()) % 2, quintptr(1));
        const QStringList lines{"one", "two", QString::fromUtf16(u"\u00FC!")};
        QCOMPARE(quantum::decodeLines(bytes, TextEncoding::Utf16LittleEndian).lines, lines);
    }

    void linesComeBackUnchanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("many scripts") << QStringList{
            "hello world ",
            QString::fromUtf16(u"\u4E16\u754C\u60A8\u597D "),
            QString::fromUtf16(u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440 "),
            QString::fromUtf16(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627"
                               u"\u0644\u0645"),
            QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),
            QString::fromUtf16(u"\u3053\u3093\u306B\u3061\u306F\u4E16\u754C"),
            QString::fromUtf16(u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F"
                               u"\u092F\u093E"),
            QString::fromUtf16(u"\u0532\u0561\u0580\u0565\u0582 \u0561\u0577\u056D\u0561\u0580"
                               u"\u0570")};
        QTest::newRow("tabs, no-break spaces, surrogate pairs") << QStringList{
            QString::fromUtf16(u"\ta\u00A0b\t"),
            QString::fromUtf16(u"\U0001F1FA\U0001F1F8 \U0001F600"), QString::fromUtf16(u"\u00A0")};
        QTest::newRow("empty lines between and at the end")
            << QStringList{"a", QString(), QString(), "b", QString()};
        // U+2028 and U+2029 separate lines and paragraphs in Unicode, but neither writing nor
        // reading breaks a line at them.
        QTest::newRow("line separators stay inside their line")
            << QStringList{QString::fromUtf16(u"x\u2028y\u2029z")};
        QTest::newRow("lone surrogates")
            << QStringList{QString(QChar(0xD800)) + "a" + QString(QChar(0xDFFF))};
    }
    void linesComeBackUnchanged()
    {
        QFETCH(QStringList, lines);
        QCOMPARE(decodeLines(encodeLines(lines)), lines);
    }

    void theEncodingFollowsTheMarkOrTheBytes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<bool>("oddByteDropped");
        QTest::addColumn<bool>("invalidUtf8");
        const auto le = TextEncoding::Utf16LittleEndian;
        const auto be = TextEncoding::Utf16BigEndian;
        const auto utf8 = TextEncoding::Utf8;
        QTest::newRow("FF FE: UTF-16 little-endian")
            << mark + utf16le(manyScripts) << manyScriptsLines << le << false << false;
        QTest::newRow("FE FF: UTF-16 big-endian")
            << bigEndianMark + utf16be(manyScripts) << manyScriptsLines << be << false << false;
        QTest::newRow("EF BB BF: UTF-8")
            << utf8Mark + manyScripts.toUtf8() << manyScriptsLines << utf8 << false << false;
        QTest::newRow("UTF-8 without a mark")
            << manyScripts.toUtf8() << manyScriptsLines << utf8 << false << false;
        // Four ASCII bytes could also be read as two UTF-16 units; without a mark, valid UTF-8
        // that has no zero byte is taken as UTF-8.
        QTest::newRow("ASCII without a mark is UTF-8")
            << QByteArray("abcd") << QStringList{"abcd"} << utf8 << false << false;
        QTest::newRow("UTF-16 little-endian without a mark")
            << utf16le(manyScripts) << manyScriptsLines << le << false << false;
        // A zero byte is valid in UTF-8, so validity alone does not settle the choice: in unmarked
        // text a zero byte tips it to UTF-16, where each ASCII letter brings one along.
        QTest::newRow("valid UTF-8 with a zero byte is UTF-16 little-endian")
            << QByteArray("a\0b\0", 4) << QStringList{"ab"} << le << false << false;
        // E9 opens a three-byte UTF-8 sequence, and 4E cannot continue it. Read in pairs with the
        // low byte first, the bytes are 4EE9 and 4E16.
        QTest::newRow("not UTF-8, no zero byte: UTF-16 little-endian")
            << bytes({0xE9, 0x4E, 0x16, 0x4E}) << QStringList{QString::fromUtf16(u"\u4EE9\u4E16")}
            << le << false << false;
        // E4 needs two more bytes and only B8 follows. The same four bytes taken as pairs are 6261
        // and B8E4.
        QTest::newRow("a UTF-8 sequence cut at the end is not UTF-8")
            << QByteArray("ab\xE4\xB8") << QStringList{QString::fromUtf16(u"\u6261\uB8E4")} << le
            << false << false;
        QTest::newRow("odd length, marked: the last byte dropped")
            << mark + utf16le("ab") + bytes({'c'}) << QStringList{"ab"} << le << true << false;
        QTest::newRow("odd length, big-endian: the last byte dropped")
            << bigEndianMark + utf16be("ab") + bytes({'c'}) << QStringList{"ab"} << be << true
            << false;
        QTest::newRow("odd length, no mark, a zero byte: the last byte dropped")
            << utf16le("ab") + bytes({'c'}) << QStringList{"ab"} << le << true << false;
        QTest::newRow("odd length UTF-8 loses nothing")
            << QByteArray("abc") << QStringList{"abc"} << utf8 << false << false;
        // The mark settles the encoding even when the bytes break its rules: the bad byte becomes
        // U+FFFD and the flag is set. The literal is split because the escape \xFF would otherwise
        // take in the b as a further hex digit.
        QTest::newRow("marked UTF-8 that is not UTF-8")
            << utf8Mark + QByteArray("a\xFF"
                                     "b")
            << QStringList{QString::fromUtf16(u"a\uFFFDb")} << utf8 << false << true;
        QTest::newRow("a second UTF-8 mark is text")
            << utf8Mark + utf8Mark + QByteArray("x") << QStringList{QChar(0xFEFF) + QString("x")}
            << utf8 << false << false;
        QTest::newRow("big-endian lines and U+0000")
            << bigEndianMark + utf16be(QString::fromUtf16(u"a\0b\rc", 5)) << QStringList{"ab", "c"}
            << be << false << false;
        // With the mark present, the zero byte no longer points to UTF-16; it is just dropped from
        // its line.
        QTest::newRow("UTF-8 lines and U+0000 after the mark")
            << utf8Mark + QByteArray("a\0b\nc\r\n", 7) << QStringList{"ab", "c", ""} << utf8
            << false << false;
        QTest::newRow("an empty file") << QByteArray() << QStringList{} << le << false << false;
    }
    void theEncodingFollowsTheMarkOrTheBytes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QFETCH(TextEncoding, encoding);
        QFETCH(bool, oddByteDropped);
        QFETCH(bool, invalidUtf8);
        const quantum::DecodedText text = decodeText(file);
        QCOMPARE(text.lines, lines);
        QCOMPARE(text.encoding, encoding);
        QCOMPARE(text.oddByteDropped, oddByteDropped);
        QCOMPARE(text.invalidUtf8, invalidUtf8);
    }

    void theUserIsToldWhatReadingChanged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("notice"); // null when there is nothing to tell
        const QString saveWrites =
            " Save writes the text as UTF-16 little-endian with a byte-order mark.";
        // No notice is due when the file already has the encoding that saving writes, whether or
        // not it began with a mark.
        QTest::newRow("UTF-16 little-endian") << mark + utf16le("ab") << QString();
        QTest::newRow("UTF-16 little-endian without a mark") << utf16le("ab") << QString();
        QTest::newRow("UTF-8") << QByteArray("ab") << "The file was read as UTF-8." + saveWrites;
        QTest::newRow("UTF-16 big-endian")
            << bigEndianMark + utf16be("ab")
            << "The file was read as UTF-16 big-endian." + saveWrites;
        // A dropped byte is told even for little-endian text, which otherwise needs no notice.
        QTest::newRow("odd byte")
            << mark + utf16le("ab") + bytes({'c'})
            << "The file was read as UTF-16 little-endian. It ended in an odd byte, which was "
               "dropped." +
                   saveWrites;
        QTest::newRow("not UTF-8 after the mark")
            << utf8Mark + QByteArray("\xFF")
            << "The file was read as UTF-8. Bytes that are not UTF-8 were read as U+FFFD." +
                   saveWrites;
    }
    void theUserIsToldWhatReadingChanged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, notice);
        const std::optional<QString> told = quantum::readingNotice(decodeText(file));
        QCOMPARE(told.has_value(), !notice.isNull());
        if (told)
            QCOMPARE(*told, notice);
    }

    // Text read in pieces cut after line breaks gives the lines of the whole,
    // each piece's last break followed by an empty line that the next piece's
    // first line takes the place of.
    void piecesDecodeAsTheWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<int>("unit");
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9\r\n\r\n\xE4\xB8\x96\rx\ny")
                               << TextEncoding::Utf8 << 1;
        QTest::newRow("UTF-8, LF alone")
            << QByteArray("Caf\xC3\xA9\n\n\xE4\xB8\x96\nx\ny") << TextEncoding::Utf8 << 1;
        QTest::newRow("UTF-16 little-endian")
            << utf16le(QString::fromUtf16(u"Caf\u00E9\r\n\r\n\u4E16\rx\ny"))
            << TextEncoding::Utf16LittleEndian << 2;
        QTest::newRow("UTF-16 big-endian")
            << utf16be(QString::fromUtf16(u"Caf\u00E9\r\n\r\n\u4E16\rx\ny"))
            << TextEncoding::Utf16BigEndian << 2;
    }
    void piecesDecodeAsTheWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(int, unit);
        const QStringList whole = quantum::decodeLines(bytes, encoding).lines;
        QCOMPARE(whole, (QStringList{"Caf\u00E9", "", "\u4E16", "x", "y"}));
        QCOMPARE(whole.capacity(), whole.size());
        for (qsizetype cut = unit; cut < bytes.size(); cut += unit) {
            // Takes the low byte of the unit before the cut: the last byte in UTF-8 and big-endian
            // text, the one before it in little-endian. No other unit in these texts has 0A as its
            // low byte, so this byte alone tells a line feed.
            const char c =
                bytes.at(encoding == TextEncoding::Utf16BigEndian ? cut - 1 : cut - unit);
            // Cuts after a CR are passed over. Between CR and LF the two halves would count as two
            // breaks, and the joined list would have an extra empty line.
            if (c != '\n')
                continue;
            // In the first row, the cut after the first CR LF gives Café and an empty line. That
            // empty line is taken off, because the rest starts with its own first line: Café and
            // the four lines of the rest make the five of the whole.
            QStringList first = quantum::decodeLines(bytes.first(cut), encoding).lines;
            QCOMPARE(first.takeLast(), QString());
            QCOMPARE(first + quantum::decodeLines(bytes.sliced(cut), encoding).lines, whole);
        }
        QVERIFY(!quantum::decodeLines(bytes, encoding).invalidUtf8);
    }

    void badUtf8IsTold()
    {
        // C3 wants a continuation byte, and the parenthesis is none. The flag is set, while the
        // line before the bad byte stays intact.
        const quantum::DecodedText text =
            quantum::decodeLines(QByteArray("ok\n\xC3("), TextEncoding::Utf8);
        QVERIFY(text.invalidUtf8);
        QCOMPARE(text.lines.first(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(TestFileFormat)
#include "test_file_format.moc"
