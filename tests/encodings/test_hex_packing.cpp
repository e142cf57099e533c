/*
 * Checks the packing of hex digits into symbols, two digits to one symbol, and the way back. Fixed
 * rows pin down single lines and the counts of units read and written, then random texts are sent
 * through both directions and must return unchanged. A line that cannot be converted stays as it
 * is, still counts as read and adds nothing to the units written. The random tests depend on this,
 * since some of their lines are meant to be refused.
 */
#include "alphabet_fixture.h"
#include "cipher/alphabets.h"
#include "encodings/hex_packing.h"

#include <QTest>

namespace {

constexpr bool packing = true;
constexpr bool unpacking = false;

quantum::Conversion convert(bool pack, const QStringList &lines)
{
    return pack ? quantum::packHexLines(lines) : quantum::unpackSymbolLines(lines);
}

QString randomLine(QRandomGenerator &random, const QString &characters, int length)
{
    QString line;
    for (int i = 0; i < length; ++i)
        line += characters.at(random.bounded(int(characters.size())));
    return line;
}

} // namespace

class TestHexPacking : public QObject {
    Q_OBJECT

private slots:
    void oneLine_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected"); // null when the line is left as it is

        QTest::newRow("pack symbols 0 and 63") << packing << "003F"
                                               << "A/";
        // "00" gives A and the lone 3 is lost. All three characters still count as read, against
        // one written.
        QTest::newRow("pack drops an unpaired digit") << packing << "003"
                                                      << "A";
        QTest::newRow("pack refuses lower-case f") << packing << "3f" << QString();
        // The space stands for C, so this is 1C, or 28, the same symbol as in the next row.
        QTest::newRow("pack reads space as digit 12") << packing << "1 "
                                                      << "c";
        QTest::newRow("pack 1C") << packing << "1C"
                                 << "c";
        QTest::newRow("pack other digit characters")
            << packing << "!\"#+/0" << QString::fromUtf16(u"\u307F\u0C18\u3051");
        QTest::newRow("pack Cyrillic symbol") << packing << "6A" << QString::fromUtf16(u"\u0410");
        QTest::newRow("pack last symbol") << packing << "FF" << QString::fromUtf16(u"\u0C1D");
        QTest::newRow("pack refuses a symbol line") << packing << "zz" << QString();
        QTest::newRow("pack empty line") << packing << ""
                                         << "";

        QTest::newRow("unpack symbols 0 and 63") << unpacking << "A/"
                                                 << "003F";
        // Hex digits are symbols themselves: "4" is number 56, or 38 in hex, and "1" is 53, or 35.
        QTest::newRow("unpack a hex line again") << unpacking << "41"
                                                 << "3835";
        QTest::newRow("unpack Cyrillic and Telugu")
            << unpacking << QString::fromUtf16(u"\u0410\u0C1D") << "6AFF";
        QTest::newRow("unpack refuses Cyrillic e (no symbol)")
            << unpacking << QString::fromUtf16(u"A\u0435") << QString();
        QTest::newRow("unpack refuses a symbol beyond the first 256")
            << unpacking << QString::fromUtf16(u"A\uFE8E") << QString();
        QTest::newRow("unpack refuses a control character") << unpacking << "A\t" << QString();
        QTest::newRow("unpack empty line") << unpacking << ""
                                           << "";

    }
    void oneLine()
    {
        QFETCH(bool, pack);
        QFETCH(QString, line);
        QFETCH(QString, expected);

        const quantum::Conversion result = convert(pack, {line});

        // An empty expected text is not null, so the empty line counts as converted, with nothing
        // written.
        const bool converted = !expected.isNull();
        QCOMPARE(result.lines, QStringList{converted ? expected : line});
        QCOMPARE(result.unitsRead, line.size());
        QCOMPARE(result.unitsWritten, converted ? expected.size() : 0);
    }

    void threeLineText()
    {
        const quantum::Conversion result = quantum::packHexLines({"00", "zz", "01"});
        QCOMPARE(result.lines, (QStringList{"A", "zz", "B"}));
        // The refused "zz" is counted as read, 2 + 2 + 2, but not as written, 1 + 0 + 1.
        QCOMPARE(result.unitsRead, 6);
        QCOMPARE(result.unitsWritten, 2);
    }

    void unpackingUndoesPackingOfHexPairs()
    {
        auto random = seededGenerator();
        QStringList lines;
        // The length is doubled to keep it even, because an unpaired digit would be dropped and
        // could not come back.
        for (int i = 0; i < 300; ++i)
            lines.append(randomLine(random, "0123456789ABCDEF", 2 * random.bounded(100)));
        const quantum::Conversion packed = quantum::packHexLines(lines);
        QCOMPARE(packed.unitsWritten * 2, packed.unitsRead);
        QCOMPARE(quantum::unpackSymbolLines(packed.lines).lines, lines);
    }

    void packingUndoesUnpackingOfAnyText()
    {
        auto random = seededGenerator();
        QString symbols;
        for (int i = 0; i < 256; ++i)
            symbols += QChar(char16_t(quantum::alphabets().symbol[i]));
        QStringList lines;
        for (int i = 0; i < 300; ++i) {
            QString line = randomLine(random, symbols, random.bounded(100));
            // The position may equal the line's length, so the character can land at the end, and
            // an empty line gives bounded(1), which is 0. The range stays within one UTF-16 code
            // unit.
            if (i % 4 == 0) // a character that is no symbol keeps the line as it is
                line.insert(random.bounded(int(line.size()) + 1),
                            QChar(char16_t(random.bounded(0x3100, 0x10000))));
            lines.append(line);
        }
        // A refused line reaches the packing unchanged and must be refused there too, so the added
        // character may be neither a symbol nor a digit.
        QCOMPARE(quantum::packHexLines(quantum::unpackSymbolLines(lines).lines).lines, lines);
    }
};

QTEST_GUILESS_MAIN(TestHexPacking)
#include "test_hex_packing.moc"
