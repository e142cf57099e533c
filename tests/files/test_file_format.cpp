#include "files/file_format.h"

#include <QTest>

using quantum::decodeLines;
using quantum::encodeLines;

namespace {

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

const QByteArray mark = bytes({0xFF, 0xFE});

} // namespace

class TestFileFormat : public QObject {
    Q_OBJECT

private slots:
    void encodingIsByteExact_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("two lines: CR LF between, none after")
            << QStringList{"a", "b"} << mark + bytes({'a', 0, '\r', 0, '\n', 0, 'b', 0});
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
        QTest::newRow("U+0000 dropped, as the memo does")
            << mark + utf16le(QString::fromUtf16(u"a\0b\r\n\0", 6)) << QStringList{"ab", ""};
        QTest::newRow("odd trailing byte shows as a replacement character")
            << mark + utf16le("ab") + bytes({'c'}) << QStringList{QString::fromUtf16(u"ab\uFFFD")};
        QTest::newRow("UTF-8 bytes read as UTF-16 code units")
            << QByteArray("abcd") << QStringList{QString::fromUtf16(u"\u6261\u6463")};
    }
    void decoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QCOMPARE(decodeLines(file), lines);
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
};

QTEST_GUILESS_MAIN(TestFileFormat)
#include "test_file_format.moc"
