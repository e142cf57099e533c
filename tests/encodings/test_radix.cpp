/*
 * Checks two ways of writing the UTF-16 code units of a line as ASCII, three base-64 digits per
 * unit (a triple) or two upper-case hex digits, and the way back from both. A table of single
 * lines pins the exact output and the cases in which a line stays as it was. Later tests check the
 * counts over several lines, compare with Qt's own hex and send random text there and back. What
 * they compare is the Conversion that a call returns, with its lines and its units read and
 * written.
 */
#include "alphabet_fixture.h"
#include "encodings/radix.h"

#include <QTest>

namespace {

using Convert = quantum::Conversion (*)(const QStringList &);

// Turns the text in the conversion column into the function to call. Whatever is not matched above
// ends at decodeHex, so "from hex" has no test of its own, and a new conversion needs its branch
// before the last line.
Convert conversionNamed(const QString &name)
{
    if (name == "triples")
        return quantum::encodeTriples;
    if (name == "from triples")
        return quantum::decodeTriples;
    if (name == "hex")
        return quantum::encodeHex;
    return quantum::decodeHex;
}

// Gives a line of 0 to maxLength code units, each between low and high with both ends included.
// Units are drawn one at a time, so a range that covers the surrogates can yield unpaired ones
// too.
QString randomLine(QRandomGenerator &random, int maxLength, char16_t low, char16_t high)
{
    // bounded leaves out its upper limit, hence the + 1 here and below. The characters start
    // uninitialised, so the loop must set every one of them.
    QString line(random.bounded(maxLength + 1), Qt::Uninitialized);
    for (QChar &c : line)
        c = QChar(char16_t(random.bounded(int(low), int(high) + 1)));
    return line;
}

} // namespace

class TestRadix : public QObject {
    Q_OBJECT

private slots:
    void oneLine_data()
    {
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected"); // null when the line is left as it is

        // The digits A to Z, a to z, 0 to 9, + and / count as 0 to 63; the first of three weighs
        // 4096, the second 64. A is 65 = 0 * 4096 + 1 * 64 + 1, which gives ABB.
        QTest::newRow("triples, one letter") << "triples"
                                             << "A"
                                             << "ABB";
        QTest::newRow("triples, Latin-1 letter") << "triples"
                                                 << "é"
                                                 << "ADp";
        QTest::newRow("triples, CJK ideograph") << "triples"
                                                << "世"
                                                << "E4W";
        QTest::newRow("triples, two letters") << "triples"
                                              << "Hi"
                                              << "ABIABp";
        QTest::newRow("triples, largest code unit") << "triples" << QString(QChar(0xFFFF)) << "P//";
        // The pair is the units D83D and DE00, each turned into a triple by itself: 13, 32, 61 is
        // Ng9 and 13, 56, 0 is N4A.
        QTest::newRow("triples, surrogate pair")
            << "triples" << QString::fromUtf16(u"\U0001F600") << "Ng9N4A";
        QTest::newRow("triples, empty line") << "triples"
                                             << ""
                                             << "";

        QTest::newRow("from triples, one letter") << "from triples"
                                                  << "ABB"
                                                  << "A";
        QTest::newRow("from triples, Latin-1 letter") << "from triples"
                                                      << "ADp"
                                                      << "é";
        QTest::newRow("from triples, CJK ideograph") << "from triples"
                                                     << "E4W"
                                                     << "世";
        QTest::newRow("from triples, two letters") << "from triples"
                                                   << "ABIABp"
                                                   << "Hi";
        // An empty string literal makes an expected value that is empty but not null: the line
        // counts as converted, into nothing.
        QTest::newRow("from triples, fewer than three characters") << "from triples"
                                                                   << "AB"
                                                                   << "";
        QTest::newRow("from triples, trailing character ignored") << "from triples"
                                                                  << "ABBx"
                                                                  << "A";
        // A character left over after the last triple adds nothing to the result, but it still
        // decides whether the line converts. The comma, 0x2C, lies between + at 0x2B and z at 0x7A
        // and passes; the brace at 0x7B and the space at 0x20 lie outside and leave the line as it
        // was.
        QTest::newRow("from triples, ignored comma still in range") << "from triples"
                                                                    << "ABB,"
                                                                    << "A";
        QTest::newRow("from triples, ignored brace out of range") << "from triples"
                                                                  << "ABB{" << QString();
        QTest::newRow("from triples, ignored space out of range") << "from triples"
                                                                  << "ABB " << QString();
        // Q is digit 16, and 16 * 4096 = 65536 is one more than a code unit can hold.
        QTest::newRow("from triples, value above 65535") << "from triples"
                                                         << "QAA" << QString();
        QTest::newRow("from triples, comma inside a triple") << "from triples"
                                                             << "AB,B" << QString();
        QTest::newRow("from triples, zero value dropped") << "from triples"
                                                          << "AAAABB"
                                                          << "A";
        QTest::newRow("from triples, empty line") << "from triples"
                                                  << ""
                                                  << "";

        QTest::newRow("hex, two letters") << "hex"
                                          << "Hi"
                                          << "4869";
        QTest::newRow("hex, Latin-1 letter") << "hex"
                                             << "é"
                                             << "E9";
        // 0x20 and 0xFF both convert. One unit outside them, such as the tab at 0x09 or U+0100,
        // leaves the whole line as it was, letters included.
        QTest::newRow("hex, range ends") << "hex" << QString::fromUtf16(u" \u00FF") << "20FF";
        QTest::newRow("hex, CJK ideograph") << "hex"
                                            << "世" << QString();
        QTest::newRow("hex, tab") << "hex"
                                  << "a\tb" << QString();
        QTest::newRow("hex, U+0100") << "hex" << QString::fromUtf16(u"a\u0100") << QString();
        QTest::newRow("hex, empty line") << "hex"
                                         << ""
                                         << "";

        QTest::newRow("from hex, two letters") << "from hex"
                                               << "4869"
                                               << "Hi";
        // 4 and 8 make 0x48, the letter H, and the 6 without a partner is dropped. A leftover that
        // is no digit, as in 48g, keeps the line from converting instead.
        QTest::newRow("from hex, unpaired digit ignored") << "from hex"
                                                          << "486"
                                                          << "H";
        QTest::newRow("from hex, g is no digit") << "from hex"
                                                 << "4g" << QString();
        QTest::newRow("from hex, lower case") << "from hex"
                                              << "4f" << QString();
        QTest::newRow("from hex, colon") << "from hex"
                                         << "4:" << QString();
        QTest::newRow("from hex, unpaired non-digit") << "from hex"
                                                      << "48g" << QString();
        QTest::newRow("from hex, zero value dropped") << "from hex"
                                                      << "4100"
                                                      << "A";
        QTest::newRow("from hex, Latin-1 letter") << "from hex"
                                                  << "E9"
                                                  << "é";
        QTest::newRow("from hex, empty line") << "from hex"
                                              << ""
                                              << "";
    }
    void oneLine()
    {
        QFETCH(QString, conversion);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        const quantum::Conversion result = conversionNamed(conversion)({line});

        // A null expected value means that the line has to come back unchanged. Its units are
        // still counted as read, but none as written.
        const bool converted = !expected.isNull();
        QCOMPARE(result.lines, QStringList{converted ? expected : line});
        QCOMPARE(result.unitsRead, line.size());
        QCOMPARE(result.unitsWritten, converted ? expected.size() : 0);
    }

    void countsAddUpOverTheLines()
    {
        // Read: 4 + 2 + 0 + 2 + 2 = 10, with the refused 4g included. Written: 2 for Hi and 1 for
        // A, since 00 decodes to nothing.
        const quantum::Conversion result = quantum::decodeHex({"4869", "4g", "", "00", "41"});
        QCOMPARE(result.lines, (QStringList{"Hi", "4g", "", "", "A"}));
        QCOMPARE(result.unitsRead, 10);
        QCOMPARE(result.unitsWritten, 3);
        const quantum::Conversion none = quantum::encodeTriples({});
        QCOMPARE(none.lines, QStringList{});
        QCOMPARE(none.unitsRead, 0);
        QCOMPARE(none.unitsWritten, 0);
    }

    void hexIsUpperCaseBase16OfLatin1()
    {
        auto random = seededGenerator();
        for (int i = 0; i < 200; ++i) {
            // The range stops at 0xFF because toLatin1 cannot keep anything above it, and starts
            // at 0x20 because encodeHex leaves a line with a lower unit, such as a tab,
            // unconverted.
            const QString line = randomLine(random, 300, 0x20, 0xFF);
            const QStringList hex = quantum::encodeHex({line}).lines;
            QCOMPARE(hex.first().toLatin1(), line.toLatin1().toHex().toUpper());
        }
    }

    void decodingTriplesUndoesEncoding()
    {
        auto random = seededGenerator();
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines.append(randomLine(random, 200, 0x0001, 0xFFFF)); // the memo holds no U+0000
        const quantum::Conversion encoded = quantum::encodeTriples(lines);
        QCOMPARE(encoded.unitsWritten, 3 * encoded.unitsRead);
        for (const QString &line : encoded.lines)
            for (QChar c : line)
                QVERIFY(c.isLetterOrNumber() || c == '+' || c == '/');
        QCOMPARE(quantum::decodeTriples(encoded.lines).lines, lines);
    }

    void decodingHexUndoesEncodingOnAnyText()
    {
        auto random = seededGenerator();
        QStringList lines;
        // Two lines of three stay within 0x20 to 0xFF and convert. The third is drawn from nearly
        // all units, so encodeHex mostly hands it back as it was; the unit that made it do so is
        // no hex digit either, so decodeHex leaves the line alone too.
        for (int i = 0; i < 300; ++i)
            lines.append(i % 3 ? randomLine(random, 200, 0x20, 0xFF)
                               : randomLine(random, 200, 0x0001, 0xFFFF));
        QCOMPARE(quantum::decodeHex(quantum::encodeHex(lines).lines).lines, lines);
    }

    void linesOfAnyLengthConvert()
    {
        // Longer than any fixed line buffer of 4,194,305 entries would allow.
        const QString line(4'200'000, QChar(u'é'));
        const QStringList hex = quantum::encodeHex({line}).lines;
        QCOMPARE(hex.first().size(), 2 * line.size());
        QCOMPARE(quantum::decodeHex(hex).lines, QStringList{line});
        const QStringList triples = quantum::encodeTriples({line}).lines;
        QCOMPARE(triples.first().size(), 3 * line.size());
        QCOMPARE(quantum::decodeTriples(triples).lines, QStringList{line});
    }
};

QTEST_GUILESS_MAIN(TestRadix)
#include "test_radix.moc"
