/*
 * Checks how a password becomes a Key: its units are mapped to values, the values order the moduli
 * and form the key stream, and the clock seeds the noise weights. Fixed expectations cover the
 * single rules, and a comparison with the reference schedule covers the whole result. keyOf
 * schedules each password in a newly started state, so tests share nothing unless they pass a
 * state themselves. Moduli, stream and modulus count must depend on the password alone, while the
 * noise may vary with the clock.
 */
#include "cipher_fixture.h"
#include "reference_cipher.h"

#include "cipher/key_schedule.h"
#include "cipher/key_stream_start.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using quantum::Key;

namespace {

// Trial division by each d up to the square root: 25 is dropped at d = 5. Values below 2 are
// rejected by the starting condition, and low above high gives an empty list.
std::vector<int> primesBetween(int low, int high)
{
    std::vector<int> primes;
    for (int c = low; c <= high; ++c) {
        bool prime = c > 1;
        for (int d = 2; d * d <= c; ++d)
            prime = prime && c % d != 0;
        if (prime)
            primes.push_back(c);
    }
    return primes;
}

template <std::size_t N> std::vector<int> range(const std::array<int, N> &a, int first, int last)
{
    // The index last is included, so range(a, 98, 100) holds three values.
    return {a.begin() + first, a.begin() + last + 1};
}

Key keyOf(const QString &password)
{
    auto s = fixture::startedState();
    return quantum::scheduleKey(password, s);
}

// Maps UTF-16 code units, not characters, and stops after passwordUnitsUsed of them, just as far
// as the schedule reads.
std::vector<int> valuesOf(const QString &password)
{
    std::vector<int> values;
    for (QChar c : password.left(quantum::passwordUnitsUsed))
        values.push_back(quantum::passwordValue(c.unicode()));
    return values;
}

} // namespace

class TestKeySchedule : public QObject {
    Q_OBJECT

private slots:
    void primeTableHoldsThePrimesFromFive()
    {
        const auto table = quantum::primeTable();
        // There are 97 primes from 5 to 523, so they fill indices 1 to 97 exactly, and the rest up
        // to 100 must be zero.
        QCOMPARE(range(table, 1, 97), primesBetween(5, 523));
        QCOMPARE(table[64], 317);
        QCOMPARE(range(table, 98, 100), (std::vector<int>{0, 0, 0}));
    }

    void passwordUnitsMapToTheirLowByte_data()
    {
        // The rows fix the rule at its edges. Only the low byte counts; 0 becomes 20, 1 to 19 gain
        // 20, 20 to 128 stay, and anything above 128 is halved, rounding down. Different units can
        // therefore share a value: 0x015F and 0x005F both give 95.
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("value");
        QTest::newRow("s with cedilla, low byte 0x5F") << 0x015F << 95;
        QTest::newRow("low line") << 0x005F << 95;
        QTest::newRow("U+0000") << 0x0000 << 20;
        QTest::newRow("U+0014 stays 20") << 0x0014 << 20;
        QTest::newRow("U+0100, low byte 0") << 0x0100 << 20;
        QTest::newRow("e acute halves") << 0x00E9 << 116;
        QTest::newRow("128 stays") << 128 << 128;
        QTest::newRow("129 halves") << 129 << 64;
        QTest::newRow("255 halves") << 255 << 127;
        QTest::newRow("19 gains 20") << 19 << 39;
        QTest::newRow("tab gains 20") << 9 << 29;
    }
    void passwordUnitsMapToTheirLowByte()
    {
        QFETCH(int, unit);
        QFETCH(int, value);
        QCOMPARE(quantum::passwordValue(char16_t(unit)), value);
        // The key stream starts with the first value.
        const Key key = keyOf(QString(QChar(char16_t(unit))) + "xy");
        QCOMPARE(key.stream[0], value + 255 * quantum::keyStreamStart);
    }

    void threeLettersGiveThreeModuliGroups()
    {
        const Key key = keyOf("key");
        QCOMPARE(key.length, 3);
        QCOMPARE(valuesOf("key"), (std::vector<int>{'k', 'e', 'y'}));
        // Which of the two it is depends on the order of the moduli: larger primes early on reach
        // the needed product with one modulus fewer.
        QVERIFY2(key.lastModulus == 9 || key.lastModulus == 10,
                 qPrintable(QString::number(key.lastModulus)));
    }

    void moduliArePasswordOrderedPrimes()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 200; ++round) {
            // Lengths up to 25 go beyond the 17 units that count, so cut passwords are covered as
            // well.
            const int length = std::uniform_int_distribution<int>(3, 25)(random);
            const Key key = keyOf(fixture::textFrom(random, length, "abcXYZ019 _~\u00E9\u015F"));
            QCOMPARE(key.moduli[1], 0);
            QCOMPARE(key.moduli[64], 317);
            // Indices 2 to 63 hold the 62 primes from 11 to 317, each once. Only the 36 up to 173,
            // at indices 2 to 37, depend on the password; from 38 on the order is fixed. 317
            // stands at both 63 and 64, so index 64 must stay out of this list.
            std::vector<int> moduli = range(key.moduli, 2, 63);
            QCOMPARE(range(key.moduli, 38, 63), primesBetween(179, 317));
            // Sorts a copy, which makes the comparison about which primes occur and not about
            // their order.
            std::sort(moduli.begin(), moduli.end());
            QCOMPARE(moduli, primesBetween(11, 317));
            QCOMPARE(range(key.moduli, 65, 97), primesBetween(331, 523));
            QVERIFY(key.lastModulus >= 9 && key.lastModulus <= 30);
        }
    }

    void fewestModuliThatHoldTheBlock()
    {
        std::mt19937 random(fixture::seed());
        for (int length : {3, 17}) {
            for (int round = 0; round < 50; ++round) {
                const Key key =
                    keyOf(fixture::textFrom(random, length, "abcdefghijklmnopqrstuvwxyz"));
                // The last three moduli are redundancy, so m is the index of the last one needed
                // to hold the block.
                const int m = key.lastModulus - 3;
                QCOMPARE(quantum::moduliNeeded(key.moduli, length), m);
                // The logarithms add up to the bits the product can hold: without modulus m too
                // few, with it enough. For three bytes, 24 bits, the moduli 11, 13, 17, 19 and 23
                // give about 20.0 and 29 raises that to 24.9, so m would be 7 and lastModulus 10.
                double bits = 0;
                for (int i = 2; i < m; ++i)
                    bits += std::log2(double(key.moduli[i]));
                QVERIFY(bits < 8.0 * length);
                QVERIFY(bits + std::log2(double(key.moduli[m])) >= 8.0 * length);
                if (length == 3)
                    QVERIFY(m == 6 || m == 7);
                else
                    QVERIFY(m >= 21 && m <= 26);
            }
        }
    }

    void onlyTheFirstSeventeenUnitsCount()
    {
        // Both passwords begin with the same 17 letters, a to q, and differ only after them.
        const Key a = keyOf("abcdefghijklmnopqRST");
        const Key b = keyOf("abcdefghijklmnopqXYZ-and-more-of-it-up-to-forty");
        QCOMPARE(a.length, 17);
        QCOMPARE(b.length, 17);
        QCOMPARE(a.lastModulus, b.lastModulus);
        QCOMPARE(a.moduli, b.moduli);
        QCOMPARE(a.stream, b.stream);
    }

    void surrogatePairCountsAsTwoUnits()
    {
        const QString password = QString::fromUtf16(u"a\U0001F600");
        const Key key = keyOf(password);
        QCOMPARE(key.length, 3);
        // U+D83D U+DE00: low bytes 0x3D and 0x00.
        QCOMPARE(valuesOf(password), (std::vector<int>{97, 61, 20}));
        // 97 is the letter a, whose value stays as it is. The sums are 24796 here and 15575 for
        // the next entry.
        QCOMPARE(key.stream[1], 61 + 255 * 97);
        QCOMPARE(key.stream[2], 20 + 255 * 61);
    }

    void keyStreamChainsThePasswordValues()
    {
        const QString password = "pass word";
        const Key key = keyOf(password);
        const std::vector<int> value = valuesOf(password);
        const int length = key.length;
        // The stream is filled in whole repeats of the password, the first number of them that
        // goes past lastModulus. With length 9 and lastModulus 16 that makes 18 entries.
        const int entries = (key.lastModulus / length + 1) * length;
        QVERIFY(entries > key.lastModulus);
        QCOMPARE(key.stream[0], value[0] + 255 * quantum::keyStreamStart);
        for (int k = 1; k < entries; ++k) {
            QCOMPARE(key.stream[k], value[k % length] + 255 * value[(k - 1) % length]);
            // Since 255 is -1 modulo 256, each entry leaves the difference of neighbouring values.
            // For a (97) after p (112) it is -15, so 241; adding 256 keeps the left operand of %
            // from being negative.
            QCOMPARE(key.stream[k] % 256,
                     (value[k % length] - value[(k - 1) % length] + 256) % 256);
        }
    }

    void sameKeyInAnyRunAfterAnyCommand()
    {
        const Key first = keyOf("orange");
        auto later = fixture::startedState();
        // Another clock and another password go first, so anything carried over in the state would
        // show. The noise weights are left out of the comparison because they follow the clock.
        later.clock = [] { return quantum::Moment{50000, 0.9}; };
        quantum::scheduleKey("a different one", later);
        const Key again = quantum::scheduleKey("orange", later);
        QCOMPARE(again.lastModulus, first.lastModulus);
        QCOMPARE(again.moduli, first.moduli);
        QCOMPARE(again.stream, first.stream);
    }

    void noiseWeightsComeFromTheClockSeededSource()
    {
        const Key key = keyOf("noise");
        // The sum starts at 71 and takes in index 0 as well as lastModulus, which makes
        // lastModulus + 1 weights.
        int sum = 71;
        for (int j = 0; j <= key.lastModulus; ++j) {
            QVERIFY(key.noiseWeights[j] >= 0 && key.noiseWeights[j] <= 1452);
            sum += key.noiseWeights[j];
        }
        QCOMPARE(key.noiseOffset, sum % 1453);

        QCOMPARE(keyOf("noise").noiseWeights, key.noiseWeights); // the same clock reading

        auto replaced = fixture::startedState();
        // Always returning the upper bound shows that 1452 itself can be drawn. As 1452 is -1
        // modulo 1453, a lastModulus of 12 would give an offset of 71 - 13 = 58.
        replaced.random = [](int upper) { return upper; };
        const Key drawn = quantum::scheduleKey("noise", replaced);
        QCOMPARE(drawn.noiseWeights[0], 1452);
        QCOMPARE(drawn.noiseOffset, (71 + 1452 * (drawn.lastModulus + 1)) % 1453);
    }

    void agreesWithAnIndependentSchedule()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 300; ++round) {
            const QString password =
                fixture::mixedText(random, std::uniform_int_distribution<int>(3, 20)(random));
            const Key key = keyOf(password);
            reference::State r;
            // The reference gets the same clock reading, without which the noise weights and the
            // offset could not be compared.
            reference::keySchedule(r, password, fixture::startedState().clock);
            QCOMPARE(key.length, r.length);
            QCOMPARE(key.lastModulus, r.lastModulus);
            QCOMPARE(range(key.moduli, 1, 100), range(r.moduli, 1, 100));
            QCOMPARE(range(key.stream, 0, 63), range(r.stream, 0, 63));
            QCOMPARE(range(key.noiseWeights, 0, 63), range(r.noiseWeights, 0, 63));
            QCOMPARE(key.noiseOffset, r.noiseOffset);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeySchedule)
#include "test_key_schedule.moc"
