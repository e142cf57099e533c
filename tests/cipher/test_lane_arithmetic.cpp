#include "cipher_fixture.h"
#include "lane_checks.h"

#include "cipher/instructions.h"

#include <QTest>

using quantum::InstructionSet;

Q_DECLARE_METATYPE(InstructionSet)
Q_DECLARE_METATYPE(RemainderKind)

// The vector remainders compute quotients in floating point and correct them;
// these tests hold them to the % operator over the ranges they promise, and
// the table lookups and the reading of Base64 digits, built of several
// shuffles, to what they read, with each instruction set.
class TestLaneArithmetic : public QObject {
    Q_OBJECT

private slots:
    void remaindersAreExact_data()
    {
        QTest::addColumn<InstructionSet>("set");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<RemainderKind>("kind");
        for (InstructionSet set : {InstructionSet::avx2, InstructionSet::avx512}) {
            const char *name = quantum::nameOf(set);
            // The exact remainder, whose corrections the wide one relies on.
            for (int d : {2, 11, 251})
                QTest::addRow("%s: mod %d below 2^24", name, d)
                    << set << d << qint64(0) << qint64(1 << 24) << RemainderKind::exact;
            // The remainder without corrections over what a block's bytes and
            // every noise sum stay below: every divisor at both ends of the
            // range, and the extremes over all of it.
            for (int d = 2; d < 256; ++d) {
                QTest::addRow("%s: mod %d below 2^16", name, d)
                    << set << d << qint64(0) << qint64(1 << 16) << RemainderKind::small;
                QTest::addRow("%s: mod %d near 2^20", name, d)
                    << set << d << qint64((1 << 20) - (1 << 16)) << qint64(1 << 20)
                    << RemainderKind::small;
            }
            for (int d : {2, 11, 173, 255})
                QTest::addRow("%s: mod %d below 2^20", name, d)
                    << set << d << qint64(0) << qint64(1 << 20) << RemainderKind::small;
            // The redundancy check's sums: every modulus near the top of the
            // range, and the extremes over all of it.
            for (int d = 11; d < 256; d += 2)
                QTest::addRow("%s: mod %d near 2^27", name, d)
                    << set << d << qint64((1 << 27) - (1 << 16)) << qint64(1 << 27)
                    << RemainderKind::wide;
            for (int d : {11, 173, 255})
                QTest::addRow("%s: mod %d below 2^27", name, d)
                    << set << d << qint64(0) << qint64(1 << 27) << RemainderKind::wide;
        }
    }
    void remaindersAreExact()
    {
        QFETCH(InstructionSet, set);
        QFETCH(int, divisor);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(RemainderKind, kind);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        const qint64 wrong = set == InstructionSet::avx2
                                 ? firstWrongRemainderAvx2(divisor, from, to, kind)
                                 : firstWrongRemainderAvx512(divisor, from, to, kind);
        QCOMPARE(wrong, qint64(-1));
    }

    // The 16-bit remainder over all of its range, for the divisors the noise
    // takes and the edges of the range of divisors.
    void shortRemaindersAreExact_data()
    {
        QTest::addColumn<InstructionSet>("set");
        QTest::addColumn<int>("divisor");
        for (InstructionSet set : {InstructionSet::avx2, InstructionSet::avx512})
            for (int d : {2, 3, 31, 127, 128, 129, 213, 255, 256, 317, 4099, 32767, 32768})
                QTest::addRow("%s: mod %d", quantum::nameOf(set), d) << set << d;
    }
    void shortRemaindersAreExact()
    {
        QFETCH(InstructionSet, set);
        QFETCH(int, divisor);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        QCOMPARE(set == InstructionSet::avx2 ? firstWrongShortRemainderAvx2(divisor)
                                             : firstWrongShortRemainderAvx512(divisor),
                 -1);
    }

    // Every size of table the digit alphabets give and the edges of its parts.
    void tableLookupsReadEveryEntry_data()
    {
        QTest::addColumn<InstructionSet>("set");
        QTest::addColumn<int>("size");
        for (InstructionSet set : {InstructionSet::avx2, InstructionSet::avx512})
            for (int size : {1, 15, 16, 17, 23, 80, 127, 128})
                QTest::addRow("%s: %d entries", quantum::nameOf(set), size) << set << size;
    }
    void tableLookupsReadEveryEntry()
    {
        QFETCH(InstructionSet, set);
        QFETCH(int, size);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        QCOMPARE(set == InstructionSet::avx2 ? firstWrongTableEntryAvx2(size)
                                             : firstWrongTableEntryAvx512(size),
                 -1);
    }

    void base64DigitsReadEveryByte_data()
    {
        QTest::addColumn<InstructionSet>("set");
        for (InstructionSet set : {InstructionSet::avx2, InstructionSet::avx512})
            QTest::addRow("%s", quantum::nameOf(set)) << set;
    }
    void base64DigitsReadEveryByte()
    {
        QFETCH(InstructionSet, set);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        QCOMPARE(set == InstructionSet::avx2 ? firstWrongBase64ValueAvx2()
                                             : firstWrongBase64ValueAvx512(),
                 -1);
    }
};

QTEST_GUILESS_MAIN(TestLaneArithmetic)
#include "test_lane_arithmetic.moc"
