/*
 * Checks the way from residues back to bytes through mixed-radix digits, step by step and as a
 * whole. A Key supplies the moduli, ResidueSystem or the reference produces residues, and
 * MixedRadixDecoder takes them in readBack and passes them on through reduced and mixedRadix to
 * digits. Three zero checks mean that the residues belong to a real block. The decoder's steps are
 * compared with the reference routines, and ResidueSystem::decode must accept exactly the blocks
 * that pass.
 */
#include "cipher_fixture.h"
#include "digits_as_written.h"

#include "cipher/key_schedule.h"
#include "cipher/mixed_radix.h"
#include "cipher/residue_system.h"

#include <QTest>

#include <vector>

using quantum::Key;
using quantum::MixedRadixDecoder;

namespace {

// A key for a random password of `length` code units, its residue count
// raised to even when `even` (as Proton raises it).
Key keyed(std::mt19937 &random, int length, bool even = false)
{
    // The text is cut to at most `length` code units, so the key's length follows from the
    // argument.
    auto s = fixture::startedState();
    Key key = quantum::scheduleKey(fixture::mixedText(random, length).left(length), s);
    // Raising the count brings one more modulus into use, as the table of moduli continues past
    // lastModulus. An intact block must still give exactly three zero checks.
    if (even && key.lastModulus % 2 != 0)
        ++key.lastModulus;
    return key;
}

// The reference's state with the same moduli and products.
std::unique_ptr<reference::State> referenceFor(const Key &key)
{
    auto r = std::make_unique<reference::State>();
    r->length = key.length;
    r->lastModulus = key.lastModulus;
    std::copy(key.moduli.begin(), key.moduli.end(), r->moduli.begin());
    // Comes last because the products are built from the moduli just copied. They reach one
    // position past lastModulus, as far as the reduction and the mixed-radix step go.
    reference::buildProducts(*r, r->lastModulus + 1);
    return r;
}

// Deciphers readBack[2..lastModulus+1] step by step; returns the zero checks.
int convert(MixedRadixDecoder &d, int lastModulus)
{
    // The decoder is reused for many blocks, so the count starts again each time. The order below
    // is fixed, since each step reads what the one before it wrote.
    d.zeroChecks = 0;
    d.reduce(lastModulus + 1);
    d.toMixedRadix(lastModulus + 1);
    d.toDigits(256, lastModulus);
    return d.zeroChecks;
}

// The residues of the block `bytes` (least significant first).
std::array<int, 64> residuesOf(const Key &key, const std::vector<int> &bytes)
{
    // Eight zeroed words take up to 32 bytes, four to a word: bytes[5] goes into words[1], shifted
    // by 8 bits. Unused bytes stay zero and do not change the value.
    std::array<std::uint32_t, 8> words{};
    for (std::size_t k = 0; k < bytes.size(); ++k)
        words[k / 4] |= std::uint32_t(bytes[k]) << (8 * (k % 4));
    std::array<int, 64> residues{};
    quantum::ResidueSystem(key).encode(words.data(), residues.data());
    return residues;
}

std::vector<int> digits(const std::array<int, 256> &a, int first, int last)
{
    // The digit at last is included; callers pass 2 as first because positions 0 and 1 hold no
    // digit of the block.
    return {a.begin() + first, a.begin() + last + 1};
}

} // namespace

class TestMixedRadix : public QObject {
    Q_OBJECT

private slots:
    void roundTripGivesTheBytesAndThreeZeros()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 300; ++round) {
            const Key key = keyed(random, 3 + round % 15, round % 2 == 1);
            const int last = key.lastModulus;
            // Filled in the order the decoder returns digits, so block[0] is compared with
            // digits[2].
            std::vector<int> block;
            for (int k = 0; k < key.length; ++k)
                block.push_back(int(random() % 256));
            // The residues come from ResidueSystem and are decoded by MixedRadixDecoder, so the
            // two classes have to agree on moduli, positions and byte order.
            const auto residues = residuesOf(key, block);
            MixedRadixDecoder d(key, last);
            for (int i = 2; i <= last; ++i)
                d.readBack[i] = residues[i];
            d.readBack[last + 1] = int(random() % 1000); // takes no part
            QCOMPARE(convert(d, last), 3);
            QCOMPARE(digits(d.digits, 2, key.length + 1), block);
        }
    }

    void zeroResiduesGiveZeroDigits()
    {
        std::mt19937 random(fixture::seed());
        const Key key = keyed(random, 5);
        // Nothing is written to readBack: the test relies on a new decoder holding zeros.
        MixedRadixDecoder d(key, key.lastModulus);
        QCOMPARE(convert(d, key.lastModulus), 3);
        QCOMPARE(digits(d.mixedRadix, 2, key.lastModulus),
                 std::vector<int>(key.lastModulus - 1, 0));
        QCOMPARE(digits(d.digits, 2, key.length + 1), std::vector<int>(key.length, 0));
    }

    void anySingleDamagedResidueIsNoticed()
    {
        std::mt19937 random(fixture::seed());
        for (int length : {3, 4, 9, 17}) {
            // The four lengths include the shortest and the longest key used here, and with them
            // few and many moduli.
            const Key key = keyed(random, length);
            std::vector<int> block;
            for (int k = 0; k < length; ++k)
                block.push_back(int(random() % 256));
            const auto residues = residuesOf(key, block);
            quantum::ResidueSystem system(key);
            MixedRadixDecoder d(key, key.lastModulus);
            std::array<quint8, 32> bytes{};
            // Shows that the block is accepted while intact, so that a refusal below is due to the
            // changed residue.
            QVERIFY(system.decode(residues.data(), bytes.data()));
            for (int i = 2; i <= key.lastModulus; ++i) {
                for (int value = 0; value < key.moduli[i]; ++value) {
                    if (value == residues[i])
                        continue;
                    // Each pass starts again from the intact residues, so changes do not add up
                    // and exactly one position is wrong.
                    auto damaged = residues;
                    damaged[i] = value;
                    std::copy(damaged.begin(), damaged.end(), d.readBack.begin());
                    // The position after the last residue is read by the reduction but belongs to
                    // no residue of the block, so it gets a fixed value.
                    d.readBack[key.lastModulus + 1] = 0;
                    QVERIFY2(convert(d, key.lastModulus) < 3,
                             qPrintable(QStringLiteral("position %1 value %2").arg(i).arg(value)));
                    QVERIFY(!system.decode(damaged.data(), bytes.data()));
                }
            }
        }
    }

    void divisionModuloAPrime()
    {
        std::mt19937 random(fixture::seed());
        const Key key = keyed(random, 6);
        const MixedRadixDecoder d(key, key.lastModulus);
        const auto r = referenceFor(key);
        for (int g = 2; g <= key.lastModulus; ++g) {
            const int m = key.moduli[g];
            // A divisor from 1 to m - 1 has an inverse because m is prime, so 0 divided by it is
            // 0. Dividing by 1 must return every h unchanged.
            QCOMPARE(d.divide(g, 1 + int(random() % (m - 1)), 0), 0);
            for (int h = 0; h < m; ++h)
                QCOMPARE(d.divide(g, 1, h), h);
            // Includes a zero divisor, divisors past m, negative h and h up to m + 1. No quotient
            // exists for some of them, and there the result of the reference's search is what
            // counts.
            for (int f = 0; f <= 2 * m; f += 1 + int(random() % 5))
                for (int h = -2; h <= m + 1; ++h)
                    QCOMPARE(d.divide(g, f, h), reference::divideBySearch(*r, g, f, h));
        }
    }

    void productsOfEarlierModuli()
    {
        std::mt19937 random(fixture::seed());
        const Key key = keyed(random, 17);
        const MixedRadixDecoder d(key, key.lastModulus);
        for (int k = 2; k <= key.lastModulus + 1; ++k) {
            // Position 2 has no earlier moduli, so its product is the empty one, 1.
            QCOMPARE(d.product(2, k), 1);
            long long product = 1;
            for (int v = 2; v <= key.lastModulus + 1; ++v) {
                // The modulus at v is multiplied in only after the comparison. product(4, k) is
                // therefore moduli[2] * moduli[3] reduced modulo moduli[k], and for v above k it
                // is 0, as moduli[k] is then a factor.
                QCOMPARE(d.product(v, k), int(product % key.moduli[k]));
                product = product * key.moduli[v] % key.moduli[k];
            }
        }
    }

    // The library's steps against the routines as written on random, damaged
    // and out-of-range residues: the same reduced values, digits, partial sums,
    // bytes and zero checks; and the residue system accepts exactly the blocks
    // they accept.
    void sameResultsAsTheRoutinesAsWritten()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 1000; ++round) {
            const Key key = keyed(random, 3 + round % 15, round % 3 == 0);
            const auto r = referenceFor(key);
            const int last = key.lastModulus, t = last + 1;
            // Clears one position more at either end than the loop below fills, so digits 0 and
            // last are zero in every round.
            for (int k = 0; k <= last; ++k)
                r->blockDigits[k] = 0;
            std::vector<int> block;
            for (int k = 1; k <= last - 1; ++k) {
                // Even rounds keep the digits above the key's length at zero; odd rounds make them
                // random, which gives values larger than a block can have.
                r->blockDigits[k] = k <= key.length || round % 2 ? int(random() % 256) : 0;
                if (k <= key.length)
                    block.push_back(r->blockDigits[k]);
            }
            reference::residuesOf(*r, 256, last);
            // residuesOf sees only the bytes of the block, so the two results can be equal only
            // when the higher digits are zero.
            if (round % 2 == 0) { // no digits above the block's
                const auto residues = residuesOf(key, block);
                QCOMPARE(digits(r->residues, 2, last),
                         std::vector<int>(residues.begin() + 2, residues.begin() + last + 1));
            }

            MixedRadixDecoder d(key, last);
            for (int i = 2; i <= t; ++i) {
                switch (round % 5) {
                case 0: // a good block
                    r->readBack[i] = r->residues[i];
                    break;
                case 1: // in range
                    r->readBack[i] = int(random() % key.moduli[i]);
                    break;
                case 2: // read back from text: too large or below zero
                    // Yields -255 to 4144, so the reduction has to cope with negative values and
                    // with values many times the modulus.
                    r->readBack[i] = int(random() % 4400) - 255;
                    break;
                case 3: // a good block with one residue off
                    // Exactly one position from 2 to last is moved. An offset such as 22 with
                    // modulus 11 leaves the residue class as it was, so the block may still be
                    // good, and the test asks for agreement with the reference, not for a failure.
                    r->readBack[i] = r->residues[i] +
                                     (i == 2 + round % (last - 1) ? 1 + int(random() % 300) : 0);
                    break;
                default: // a good block with residues moved by multiples of their moduli
                    // The class is kept while the value leaves its range: residue 5 with modulus
                    // 13 becomes anything from -21 to 265, and reduction must give 5 again.
                    r->readBack[i] = r->residues[i] + key.moduli[i] * (int(random() % 23) - 2);
                }
                d.readBack[i] = r->readBack[i];
            }
            // Both counts start at zero, and each step is compared before the next one runs, so
            // the first failing comparison names the step that differs.
            r->zeroChecks = d.zeroChecks = 0;
            d.reduce(t);
            reference::reduce(*r, t);
            QCOMPARE(digits(d.reduced, 2, t), digits(r->reduced, 2, t));
            d.toMixedRadix(t);
            reference::toMixedRadix(*r, t);
            QCOMPARE(d.zeroChecks, r->zeroChecks);
            // Compares the whole arrays, so a write outside positions 2 to t would show as well.
            QCOMPARE(d.mixedRadix, r->mixedRadix);
            QCOMPARE(digits(d.partialSums, 2, t), digits(r->partialSums, 2, t));
            const int top = d.toDigits(256, last);
            reference::toDigits(*r, 256, last);
            QCOMPARE(top, reference::digitCount(*r, 256, last));
            // The converter may stop early or go on past the block, but it has to reach the
            // block's last byte at length + 1.
            QVERIFY(top >= key.length + 1);
            QCOMPARE(digits(d.digits, 2, top), digits(r->digits, 2, top));

            // The block conversion of the modes.
            quantum::ResidueSystem system(key);
            std::array<int, 64> readBack{};
            // decode takes the values as they were read back, unreduced, so it must handle
            // negative and oversized residues by itself.
            std::copy(r->readBack.begin(), r->readBack.begin() + 64, readBack.begin());
            std::array<quint8, 32> bytes{};
            QCOMPARE(system.decode(readBack.data(), bytes.data()), r->zeroChecks >= 3);
            // For a refused block the bytes have no agreed value, so they are compared only after
            // acceptance.
            if (r->zeroChecks >= 3)
                QCOMPARE(std::vector<int>(bytes.begin(), bytes.begin() + key.length),
                         digits(r->digits, 2, key.length + 1));
        }
    }
};

// Starts without a GUI application, so the test also runs where there is no display.
QTEST_GUILESS_MAIN(TestMixedRadix)
#include "test_mixed_radix.moc"
