/*
 * Checks net, which packs pairs of hex digits into symbols or unpacks them again, depending on the
 * number yap. The lines come back as the result, while the counts are left in the state: karsayg
 * for the characters read, karsayc for those written. Each call sets both counts afresh, so they
 * must be read before the next call on the same state. Fixed rows cover single lines, and random
 * texts must survive both directions.
 */
#include "alphabet_fixture.h"
#include "encodings/memo_packing.h"

#include <QTest>

namespace {

constexpr int packing = 1;
constexpr int unpacking = 2;

QString randomLine(QRandomGenerator &random, const QString &characters, int length)
{
    QString line;
    for (int i = 0; i < length; ++i)
        line += characters.at(random.bounded(int(characters.size())));
    return line;
}

} // namespace

class TestMemoPacking : public QObject {
    Q_OBJECT

private slots:
    void oneLine_data()
    {
        QTest::addColumn<int>("yap");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected"); // null when the line is left as it is

        QTest::newRow("pack symbols 0 and 63") << packing << "003F"
                                               << "A/";
        // The pair "00" becomes A and the odd 3 is dropped, so karsayg is 3 and karsayc is 1.
        QTest::newRow("pack drops an unpaired digit") << packing << "003"
                                                      << "A";
        QTest::newRow("pack refuses lower-case f") << packing << "3f" << QString();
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
        // The line is taken as two symbols, not as a hex pair: "4" is number 56, hex 38, and "1"
        // is 53, hex 35.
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

        // The line could be packed, but 3 is neither direction. It comes back as it is, with 4
        // characters read and 0 written.
        QTest::newRow("any other yap converts nothing") << 3 << "003F" << QString();
        QTest::newRow("yap 0 converts nothing") << 0 << "A/" << QString();
    }
    void oneLine()
    {
        QFETCH(int, yap);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        auto s = builtState();
        // Neither count is 99 in these rows, so a value left over from before the call makes the
        // comparison fail.
        s->karsayg = s->karsayc = 99;

        const QStringList result = quantum::net(*s, {line}, yap);

        // Null means refused, while the empty rows expect an empty string that is not null and so
        // count as converted.
        const bool converted = !expected.isNull();
        QCOMPARE(result, QStringList{converted ? expected : line});
        QCOMPARE(s->karsayg, line.size());
        QCOMPARE(s->karsayc, converted ? expected.size() : 0);
    }

    void threeLineMemo()
    {
        auto s = builtState();
        QCOMPARE(quantum::net(*s, {"00", "zz", "01"}, packing), (QStringList{"A", "zz", "B"}));
        // All three lines count as read, 6 characters in all, but only the two converted ones add
        // to karsayc.
        QCOMPARE(s->karsayg, 6);
        QCOMPARE(s->karsayc, 2);
    }

    void unpackingUndoesPackingOfHexPairs()
    {
        auto random = seededGenerator();
        auto s = builtState();
        QStringList lines;
        // An even length leaves no digit without a partner, which the exact halving checked below
        // needs.
        for (int i = 0; i < 300; ++i)
            lines.append(randomLine(random, "0123456789ABCDEF", 2 * random.bounded(100)));
        const QStringList packed = quantum::net(*s, lines, packing);
        // This has to come before the unpacking call, which overwrites both counts.
        QCOMPARE(s->karsayc * 2, s->karsayg);
        QCOMPARE(quantum::net(*s, packed, unpacking), lines);
    }

    void packingUndoesUnpackingOfAnyText()
    {
        auto random = seededGenerator();
        auto s = builtState();
        // The alphabet is taken from the state itself, its first 256 entries, so the lines hold
        // only characters that can be unpacked.
        QString symbols;
        for (int i = 0; i < 256; ++i)
            symbols += QChar(char16_t(s->goksel[i]));
        QStringList lines;
        for (int i = 0; i < 300; ++i) {
            QString line = randomLine(random, symbols, random.bounded(100));
            // One line in four gets a foreign character at a random place, the end included. Such
            // a line must pass both calls untouched, so the character must not be readable as a
            // digit either.
            if (i % 4 == 0) // a character that is no symbol keeps the line as it is
                line.insert(random.bounded(int(line.size()) + 1),
                            QChar(char16_t(random.bounded(0x3100, 0x10000))));
            lines.append(line);
        }
        // The inner call unpacks and the outer one packs its result, both on the same state.
        QCOMPARE(quantum::net(*s, quantum::net(*s, lines, unpacking), packing), lines);
    }
};

QTEST_GUILESS_MAIN(TestMemoPacking)
#include "test_memo_packing.moc"
