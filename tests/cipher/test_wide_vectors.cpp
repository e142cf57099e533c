#include "cipher/instructions.h"
#include "cipher/wide_vectors.h"

#include <QTest>

#include <random>

// The vector remainders compute quotients in floating point and correct them;
// these tests hold them to the % operator over the ranges they promise.

#if defined(QUANTUM_WIDE)

namespace {

// The first x in [0, limit) whose remainder by d differs from x % d, or -1.
QUANTUM_WIDE qint64 firstWrongRemainder(std::int32_t d, std::int32_t limit, bool shortQuotient)
{
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    alignas(64) std::int32_t r[16];
    for (std::int32_t first = 0; first < limit; first += 16) {
        const __m512i x = _mm512_add_epi32(_mm512_set1_epi32(first), lane);
        _mm512_store_si512(r, shortQuotient ? quantum::wide::shortRemainder(x, d)
                                            : quantum::wide::remainder(x, d));
        for (int i = 0; i < 16 && first + i < limit; ++i)
            if (r[i] != (first + i) % d)
                return first + i;
    }
    return -1;
}

// The first of `values` whose 64-bit remainder by d differs from %, or -1.
QUANTUM_WIDE qint64 firstWrongRemainder64(std::int64_t d, const std::vector<qint64> &values)
{
    alignas(64) std::int64_t x[8], r[8];
    for (std::size_t first = 0; first < values.size(); first += 8) {
        for (int i = 0; i < 8; ++i)
            x[i] = values[std::min(first + i, values.size() - 1)];
        _mm512_store_si512(r, quantum::wide::remainder64(_mm512_load_si512(x), d, 1.0 / double(d)));
        for (int i = 0; i < 8; ++i)
            if (r[i] != x[i] % d)
                return x[i];
    }
    return -1;
}

} // namespace

#endif

class TestWideVectors : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!quantum::widestInstructionsAvailable())
            QSKIP("this processor has no AVX-512");
    }

    void remaindersAreExact_data()
    {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("shortQuotient");
        // Every modulus a block can have, over what a block's bytes can sum to,
        // and the smallest and largest over the whole promised range.
        for (int d = 2; d < 256; ++d)
            QTest::addRow("mod %d below 2^21", d) << d << (1 << 21) << false;
        for (int d : {2, 11, 251})
            QTest::addRow("mod %d below 2^24", d) << d << (1 << 24) << false;
        // The noise's own moduli, with the short quotient.
        for (int d : {31, 213})
            QTest::addRow("mod %d, short quotient", d) << d << (d << 15) << true;
    }
    void remaindersAreExact()
    {
        QFETCH(int, divisor);
        QFETCH(int, limit);
        QFETCH(bool, shortQuotient);
#if defined(QUANTUM_WIDE)
        QCOMPARE(firstWrongRemainder(divisor, limit, shortQuotient), qint64(-1));
#endif
    }

    void remaindersOf64BitLanesAreExact()
    {
        // Numbers below 2^55, many of them next to a multiple of the divisor,
        // where a quotient one off shows.
#if defined(QUANTUM_WIDE)
        std::mt19937_64 random(7);
        for (qint64 d = 11; d < 256; d += 2) {
            std::vector<qint64> values;
            for (int i = 0; i < 2000; ++i) {
                const qint64 x = qint64(random() >> 9);
                values.push_back(x);
                const qint64 multiple = x / d * d;
                for (qint64 near : {multiple - 1, multiple, multiple + 1})
                    if (near >= 0)
                        values.push_back(near);
            }
            QCOMPARE(firstWrongRemainder64(d, values), qint64(-1));
        }
#endif
    }
};

QTEST_GUILESS_MAIN(TestWideVectors)
#include "test_wide_vectors.moc"
