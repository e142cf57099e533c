/*
 * Turns random blocks into residues with cevs, brings them back with bnan, ceve and cevy, and
 * holds the steps to fixed properties and to the classic routines of the reference. The routines
 * work in place on one WorkingState, so the order matters: keyed prepares the state, cevs fills en
 * from fn, the test puts values into yn, and convert runs the decoding steps. A kontrol of 3 marks
 * an intact block, and one damaged residue must keep it lower. ResidueSystem does the same
 * conversion on packed words and must reach the same verdict.
 */
#include "cipher_fixture.h"
#include "reference_digit_groups.h"

#include "cipher/digit_groups.h"
#include "cipher/key_schedule.h"
#include "cipher/residue_system.h"

#include <QTest>

#include <vector>

using quantum::WorkingState;

namespace {

// A state keyed with a random password of yk characters, xy raised to even
// when `even` (as the Proton routines leave it), hizk built for it.
std::unique_ptr<WorkingState> keyed(std::mt19937 &random, int yk, bool even = false)
{
    auto s = fixture::startedState();
    quantum::kural(*s, fixture::mixedText(random, yk).left(yk));
    // xy has to be final before hkon runs, because hkon's argument is derived from it: an xy of 9
    // becomes 10 and hkon is called with 11. Raised afterwards, hkon would have been called for
    // one position too few.
    if (even && s->xy % 2 != 0)
        ++s->xy;
    quantum::hkon(*s, s->xy + 1);
    return s;
}

// Deciphers yn[2..xy+1] with the library's routines; returns kontrol.
int convert(WorkingState &s)
{
    // Cleared first because a state can be converted many times, and a count left from an earlier
    // block would hide damage in this one.
    s.kontrol = 0;
    quantum::bnan(s, s.xy + 1);
    quantum::ceve(s, s.xy + 1);
    quantum::cevy(s, 256, s.xy);
    return s.kontrol;
}

std::vector<int> digits(const std::array<int, 256> &a, int first, int last)
{
    // Both ends are included, hence the + 1: first 2 and last 4 give three values, and a last of
    // first - 1 gives an empty vector.
    return {a.begin() + first, a.begin() + last + 1};
}

} // namespace

class TestDigitGroups : public QObject {
    Q_OBJECT

private slots:
    void roundTripGivesTheBytesAndThreeZeros()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 300; ++round) {
            // Lengths run from 3 to 17 and repeat every 15 rounds while evenness alternates, so in
            // 300 rounds each length is tried ten times with the rounding of xy and ten times
            // without.
            auto s = keyed(random, 3 + round % 15, round % 2 == 1);
            const int xy = s->xy, yk = s->yk;
            std::vector<int> block;
            // fn is filled from index 1 but un is read from index 2, so the byte put in fn[1] is
            // expected back in un[2].
            for (int k = 1; k <= yk; ++k)
                block.push_back(s->fn[k] = int(random() % 256));
            quantum::cevs(*s, 256, xy);
            for (int i = 2; i <= xy; ++i)
                s->yn[i] = s->en[i];
            s->yn[xy + 1] = int(random() % 1000); // takes no part
            QCOMPARE(convert(*s), 3);
            QCOMPARE(digits(s->un, 2, yk + 1), block);
        }
    }

    void zeroResiduesGiveZeroDigits()
    {
        std::mt19937 random(fixture::seed());
        auto s = keyed(random, 5);
        // Position xy + 1 is cleared too, as convert hands it to bnan and ceve. An all-zero block
        // is valid and must earn the full count of 3.
        for (int i = 2; i <= s->xy + 1; ++i)
            s->yn[i] = 0;
        QCOMPARE(convert(*s), 3);
        QCOMPARE(digits(s->dn, 2, s->xy), std::vector<int>(s->xy - 1, 0));
        QCOMPARE(digits(s->un, 2, s->yk + 1), std::vector<int>(s->yk, 0));
    }

    void anySingleDamagedResidueIsNoticed()
    {
        std::mt19937 random(fixture::seed());
        for (int yk : {3, 4, 9, 17}) {
            auto s = keyed(random, yk);
            for (int k = 1; k <= yk; ++k)
                s->fn[k] = int(random() % 256);
            quantum::cevs(*s, 256, s->xy);
            quantum::ResidueSystem system(*s);
            std::array<int, 64> yn{};
            std::array<quint8, 32> bytes{};
            for (int i = 2; i <= s->xy; ++i)
                yn[i] = s->en[i];
            // The intact block must be accepted first; otherwise the rejections below would prove
            // nothing.
            QVERIFY(system.decode(yn.data(), bytes.data()));
            for (int i = 2; i <= s->xy; ++i) {
                // Tries every residue the modulus allows except the right one, so a modulus of 11
                // gives ten damaged blocks.
                for (int value = 0; value < s->an[i]; ++value) {
                    if (value == s->en[i])
                        continue;
                    // Restores all residues, undoing the change of the previous pass, so that
                    // exactly one position is wrong at a time.
                    std::copy(yn.begin(), yn.end(), s->yn.begin());
                    s->yn[i] = value;
                    QVERIFY2(convert(*s) < 3,
                             qPrintable(QStringLiteral("position %1 value %2").arg(i).arg(value)));
                    auto damaged = yn;
                    damaged[i] = value;
                    QVERIFY(!system.decode(damaged.data(), bytes.data()));
                }
            }
        }
    }

    void bolbDividesModuloAPrime()
    {
        std::mt19937 random(fixture::seed());
        auto s = keyed(random, 6);
        for (int g = 2; g <= s->xy; ++g) {
            const int m = s->an[g];
            // The divisor is drawn from 1 to m - 1, so it is never a multiple of m and the
            // quotient of 0 is 0.
            QCOMPARE(quantum::bolb(*s, g, 1 + int(random() % (m - 1)), 0), 0);
            for (int h = 0; h < m; ++h)
                QCOMPARE(quantum::bolb(*s, g, 1, h), h);
            // Goes past the reduced range on purpose: f starts at 0 and may reach 2 * m, h runs
            // from -2 to m + 1. Some of these have no quotient, so the reference decides what is
            // expected.
            for (int f = 0; f <= 2 * m; f += 1 + int(random() % 5))
                for (int h = -2; h <= m + 1; ++h)
                    QCOMPARE(quantum::bolb(*s, g, f, h), reference::bolb(*s, g, f, h));
        }
    }

    void konaIsAProductOfEarlierModuli()
    {
        std::mt19937 random(fixture::seed());
        auto s = keyed(random, 17);
        for (int k = 2; k <= s->xy + 1; ++k) {
            QCOMPARE(quantum::kona(*s, 2, k), 1);
            long long product = 1;
            for (int v = 2; v <= s->xy + 1; ++v) {
                // Compared before an[v] is multiplied in, so the expected value covers positions 2
                // to v - 1 only. For v = 4 that is an[2] * an[3], and once v exceeds k the product
                // contains an[k] itself and the remainder is 0.
                QCOMPARE(quantum::kona(*s, v, k), int(product % s->an[k]));
                product = product * s->an[v] % s->an[k];
            }
        }
    }

    // The library's routines against the classic ones on random, damaged and
    // out-of-range residues: the same en, bn, cn, dn, un and kontrol.
    void sameResultsAsTheClassicRoutines()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 1000; ++round) {
            auto s = keyed(random, 3 + round % 15, round % 3 == 0);
            auto r = std::make_unique<WorkingState>(*s);
            const int xy = s->xy, t = xy + 1;
            // Odd rounds also put random bytes above yk, even rounds put zeros there. Both states
            // get the same value, so a later difference can only come from the routines.
            for (int k = 1; k <= xy - 1; ++k)
                s->fn[k] = r->fn[k] = k <= s->yk || round % 2 ? int(random() % 256) : 0;
            quantum::cevs(*s, 256, xy);
            reference::cevs(*r, 256, xy);
            QCOMPARE(digits(s->en, 2, xy), digits(r->en, 2, xy));

            for (int i = 2; i <= t; ++i) {
                switch (round % 5) {
                case 0: // a good block
                    s->yn[i] = s->en[i];
                    break;
                case 1: // in range
                    s->yn[i] = int(random() % s->an[i]);
                    break;
                case 2: // read back from text: too large or below zero
                    s->yn[i] = int(random() % 4400) - 255;
                    break;
                case 3: // a good block with one residue off
                    // The damaged position, 2 + round % (xy - 1), stays within 2 to xy. The added
                    // 1 to 300 can be a multiple of the modulus and then changes nothing, which is
                    // why the outcome is compared with the reference and not fixed.
                    s->yn[i] = s->en[i] + (i == 2 + round % (xy - 1) ? 1 + int(random() % 300) : 0);
                    break;
                default: // a good block with residues moved by multiples of their moduli
                    // The factor runs from -2 to 20. With modulus 11 and residue 4 the value lies
                    // between -18 and 224 and still reduces to 4.
                    s->yn[i] = s->en[i] + s->an[i] * (int(random() % 23) - 2);
                }
                r->yn[i] = s->yn[i];
            }
            r->kontrol = s->kontrol = 0;
            quantum::bnan(*s, t);
            reference::bnan(*r, t);
            QCOMPARE(digits(s->bn, 2, t), digits(r->bn, 2, t));
            quantum::ceve(*s, t);
            reference::ceve(*r, t);
            QCOMPARE(s->kontrol, r->kontrol);
            QCOMPARE(s->dn, r->dn);
            QCOMPARE(digits(s->cn, 2, t), digits(r->cn, 2, t));
            // Only digits up to the returned position are compared, and that position must reach
            // yk + 1 so that the whole block is covered.
            const int top = quantum::cevy(*s, 256, xy);
            reference::cevy(*r, 256, xy);
            QCOMPARE(top, reference::cevyTop(*r, 256, xy));
            QVERIFY(top >= s->yk + 1);
            QCOMPARE(digits(s->un, 2, top), digits(r->un, 2, top));

            // The block conversion of the modes.
            quantum::ResidueSystem system(*s);
            // Packs four bytes to a word, lowest byte first: k = 5 lands in words[1], shifted by 8
            // bits.
            std::array<std::uint32_t, 8> words{};
            for (int k = 0; k < s->yk; ++k)
                words[k / 4] |= std::uint32_t(s->fn[k + 1]) << (8 * (k % 4));
            std::array<int, 64> residues{};
            system.encode(words.data(), residues.data());
            // encode is given only the yk bytes of the block, so its residues match en only in the
            // rounds where the bytes above yk were zero.
            if (round % 2 == 0) // no digits above the block's
                QCOMPARE(std::vector<int>(residues.begin() + 2, residues.begin() + xy + 1),
                         digits(r->en, 2, xy));
            std::array<quint8, 32> bytes{};
            // Acceptance must match the count in both directions; the bytes are compared only for
            // accepted blocks, bytes[0] against un[2].
            QCOMPARE(system.decode(s->yn.data(), bytes.data()), r->kontrol >= 3);
            if (r->kontrol >= 3)
                QCOMPARE(std::vector<int>(bytes.begin(), bytes.begin() + s->yk),
                         digits(r->un, 2, s->yk + 1));
        }
    }
};

QTEST_GUILESS_MAIN(TestDigitGroups)
#include "test_digit_groups.moc"
