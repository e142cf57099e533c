/*
 * Checks the lookup tables that quantum::alphabets() returns: the digits with their positions, and
 * the symbols with theirs. Every test reads the same tables through built() and changes nothing,
 * so the order of the tests does not matter. The rows pick entries at the edges of each run of
 * characters, where a table shifted by one would show.
 */
#include "cipher/alphabets.h"

#include <QTest>

#include <set>

class TestAlphabets : public QObject {
    Q_OBJECT

    static const quantum::Alphabets *built() { return &quantum::alphabets(); }

private slots:
    void digitsArePermutationOfTheFirst256CodePoints()
    {
        auto s = built();
        std::set<int> seen(s->digit.begin(), s->digit.begin() + 256);
        QCOMPARE(seen.size(), 256u);
        QCOMPARE(*seen.rbegin(), 255);
        // The two tables must undo each other: 'A' is digit 0, and position 0 leads back to 'A'.
        for (int d = 0; d < 256; ++d)
            QCOMPARE(int(s->digitPosition[s->digit[d]]), d);
        for (int i = 256; i <= 512; ++i)
            QCOMPARE(int(s->digit[i]), 0);
    }

    // The order is the 64 Base64 digits, the other 31 printable ASCII characters at 64 to 94,
    // U+007F at 95, U+0080 to U+00FF at 96 to 223, and the 32 controls last. So U+00FF is at 96 +
    // 127 = 223.
    void digitPositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("character");
        QTest::newRow("first Base64 digit") << 0 << int('A');
        QTest::newRow("Z") << 25 << int('Z');
        QTest::newRow("a") << 26 << int('a');
        QTest::newRow("z") << 51 << int('z');
        QTest::newRow("0") << 52 << int('0');
        QTest::newRow("9") << 61 << int('9');
        QTest::newRow("plus") << 62 << int('+');
        QTest::newRow("slash") << 63 << int('/');
        QTest::newRow("space after the Base64 digits") << 64 << int(' ');
        QTest::newRow("left brace") << 91 << 0x7B;
        QTest::newRow("U+007F") << 95 << 0x7F;
        QTest::newRow("U+0080") << 96 << 0x80;
        QTest::newRow("y with diaeresis") << 223 << 0xFF;
        QTest::newRow("NUL among the controls") << 224 << 0x00;
        QTest::newRow("last control") << 255 << 0x1F;
    }
    void digitPositions()
    {
        QFETCH(int, position);
        QFETCH(int, character);
        QCOMPARE(int(built()->digit[position]), character);
    }

    void positionsOfCharacters_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("position");
        QTest::newRow("A") << int('A') << 0;
        QTest::newRow("slash") << int('/') << 63;
        QTest::newRow("space") << int(' ') << 64;
        QTest::newRow("tilde") << int('~') << 94;
        QTest::newRow("NUL") << 0 << 224;
        // Characters above U+00FF are not digits but still have an entry, here 0, so position 0
        // alone does not prove an 'A'.
        QTest::newRow("U+0100 reads like A") << 0x100 << 0;
    }
    void positionsOfCharacters()
    {
        QFETCH(int, character);
        QFETCH(int, position);
        QCOMPARE(int(built()->digitPosition[character]), position);
    }

    void symbolsAndTheirPositions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("codePoint");
        QTest::newRow("U+007F") << 95 << 0x7F;
        QTest::newRow("G with breve") << 96 << 0x011E;
        QTest::newRow("Cyrillic A") << 106 << 0x0410;
        QTest::newRow("Cyrillic Yo") << 116 << 0x0401;
        QTest::newRow("Cyrillic ya") << 169 << 0x044F;
        QTest::newRow("first hiragana") << 170 << 0x304B;
        QTest::newRow("last symbol") << 255 << 0x0C1D;
        QTest::newRow("last entry") << 423 << 0xFEEF;
    }
    void symbolsAndTheirPositions()
    {
        QFETCH(int, index);
        QFETCH(int, codePoint);
        auto s = built();
        QCOMPARE(s->symbol[index], codePoint);
        // Only the first 256 symbols can be looked up backwards. Entry 423 holds U+FEEF, but the
        // position of U+FEEF is -1.
        QCOMPARE(s->symbolPosition[codePoint], index < 256 ? index : -1);
    }

    void symbolPositionIsMinusOneOutsideTheSymbols()
    {
        auto s = built();
        // U+0C1E comes right after the last symbol, and U+0415 is a gap among the Cyrillic
        // letters.
        QCOMPARE(s->symbolPosition[0x0C1E], -1);
        QCOMPARE(s->symbolPosition[0x0415], -1);
        QCOMPARE(s->symbolPosition['A'], 0);
        int symbols = 0;
        // The bound is inclusive because the table has an entry for 65536 as well, one past the
        // last 16-bit code.
        for (int c = 0; c <= 65536; ++c)
            symbols += s->symbolPosition[c] >= 0;
        QCOMPARE(symbols, 256);
        QCOMPARE(s->symbol[424], 0);
    }
};

QTEST_GUILESS_MAIN(TestAlphabets)
#include "test_alphabets.moc"
