#include "cipher_fixture.h"
#include "reference_cipher.h"

#include "cipher/key_schedule.h"
#include "cipher/key_stream_start.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using quantum::WorkingState;

namespace {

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

std::vector<int> range(const WorkingState &s, int first, int last)
{
    return {s.an.begin() + first, s.an.begin() + last + 1};
}

} // namespace

class TestKeySchedule : public QObject {
    Q_OBJECT

private slots:
    void asalFillsThePrimeTable()
    {
        auto s = fixture::startedState();
        quantum::asal(*s);
        QCOMPARE(range(*s, 1, 97), primesBetween(5, 523));
        QCOMPARE(s->an[64], 317);
        QCOMPARE(range(*s, 98, 100), (std::vector<int>{0, 0, 0}));
    }

    void passwordUnitsMapToTheirLowByte_data()
    {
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
        auto s = fixture::startedState();
        quantum::kural(*s, QString(QChar(char16_t(unit))) + "xy");
        QCOMPARE(s->sifre[0], value);
    }

    void threeLettersGiveThreeModuliGroups()
    {
        auto s = fixture::startedState();
        quantum::kural(*s, "key");
        QCOMPARE(s->yk, 3);
        QCOMPARE((std::vector<int>{s->sifre[0], s->sifre[1], s->sifre[2], s->sifre[3]}),
                 (std::vector<int>{'k', 'e', 'y', 0}));
        QVERIFY2(s->xy == 9 || s->xy == 10, qPrintable(QString::number(s->xy)));
        for (int i = 0; i <= s->xy; ++i) {
            QCOMPARE(s->fn[i], 0);
            QCOMPARE(s->en[i], 0);
        }
    }

    void moduliArePasswordOrderedPrimes()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 200; ++round) {
            auto s = fixture::startedState();
            const int length = std::uniform_int_distribution<int>(3, 25)(random);
            quantum::kural(*s, fixture::textFrom(random, length, "abcXYZ019 _~\u00E9\u015F"));
            QCOMPARE(s->an[1], 0);
            QCOMPARE(s->an[64], 317);
            std::vector<int> moduli = range(*s, 2, 63);
            QCOMPARE(range(*s, 38, 63), primesBetween(179, 317));
            std::sort(moduli.begin(), moduli.end());
            QCOMPARE(moduli, primesBetween(11, 317));
            QCOMPARE(range(*s, 65, 97), primesBetween(331, 523));
            QVERIFY(s->xy >= 9 && s->xy <= 30);
        }
    }

    void msecIsTheFewestModuliThatHoldTheBlock()
    {
        std::mt19937 random(fixture::seed());
        for (int yk : {3, 17}) {
            for (int round = 0; round < 50; ++round) {
                auto s = fixture::startedState();
                quantum::kural(*s, fixture::textFrom(random, yk, "abcdefghijklmnopqrstuvwxyz"));
                const int m = s->xy - 3;
                QCOMPARE(quantum::msec(*s, yk), m);
                double bits = 0;
                for (int i = 2; i < m; ++i)
                    bits += std::log2(double(s->an[i]));
                QVERIFY(bits < 8.0 * yk);
                QVERIFY(bits + std::log2(double(s->an[m])) >= 8.0 * yk);
                if (yk == 3)
                    QVERIFY(m == 6 || m == 7);
                else
                    QVERIFY(m >= 21 && m <= 26);
            }
        }
    }

    void onlyTheFirstSeventeenUnitsCount()
    {
        auto a = fixture::startedState();
        auto b = fixture::startedState();
        quantum::kural(*a, "abcdefghijklmnopqRST");
        quantum::kural(*b, "abcdefghijklmnopqXYZ-and-more-of-it-up-to-forty");
        QCOMPARE(a->yk, 17);
        QCOMPARE(b->yk, 17);
        QCOMPARE(a->xy, b->xy);
        QCOMPARE(range(*a, 0, 100), range(*b, 0, 100));
        QCOMPARE(a->mask, b->mask);
    }

    void surrogatePairCountsAsTwoUnits()
    {
        auto s = fixture::startedState();
        quantum::kural(*s, QString::fromUtf16(u"a\U0001F600"));
        QCOMPARE(s->yk, 3);
        // U+D83D U+DE00: low bytes 0x3D and 0x00.
        QCOMPARE((std::vector<int>{s->sifre[0], s->sifre[1], s->sifre[2]}),
                 (std::vector<int>{97, 61, 20}));
    }

    void keyStreamChainsThePasswordValues()
    {
        auto s = fixture::startedState();
        quantum::kural(*s, "pass word");
        const int yk = s->yk;
        const int entries = (s->xy / yk + 1) * yk;
        QVERIFY(entries > s->xy);
        QCOMPARE(s->mask[0], s->sifre[0] + 255 * quantum::keyStreamStart);
        for (int k = 1; k < entries; ++k) {
            QCOMPARE(s->mask[k], s->sifre[k % yk] + 255 * s->sifre[(k - 1) % yk]);
            QCOMPARE(s->mask[k] % 256, (s->sifre[k % yk] - s->sifre[(k - 1) % yk] + 256) % 256);
        }
    }

    void sameKeyInAnyRunAfterAnyCommand()
    {
        auto first = fixture::startedState();
        quantum::kural(*first, "orange");
        auto later = fixture::startedState();
        later->clock = [] { return quantum::Moment{50000, 0.9}; };
        quantum::kural(*later, "a different one");
        quantum::kural(*later, "orange");
        QCOMPARE(later->xy, first->xy);
        QCOMPARE(range(*later, 0, 100), range(*first, 0, 100));
        const int entries = (first->xy / first->yk + 1) * first->yk;
        QVERIFY(
            std::equal(first->mask.begin(), first->mask.begin() + entries, later->mask.begin()));
    }

    void noiseWeightsComeFromTheClockSeededSource()
    {
        auto s = fixture::startedState();
        s->zam = 71;
        quantum::kural(*s, "noise");
        int sum = 71;
        for (int j = 0; j <= s->xy; ++j) {
            QVERIFY(s->secras[j] >= 0 && s->secras[j] <= 1452);
            sum += s->secras[j];
        }
        QCOMPARE(s->zam, sum % 1453);

        auto again = fixture::startedState(); // the same clock reading
        again->zam = 71;
        quantum::kural(*again, "noise");
        QCOMPARE(again->secras, s->secras);

        auto replaced = fixture::startedState();
        replaced->random = [](int upper) { return upper; };
        replaced->zam = 71;
        quantum::kural(*replaced, "noise");
        QCOMPARE(replaced->secras[0], 1452);
        QCOMPARE(replaced->zam, (71 + 1452 * (replaced->xy + 1)) % 1453);
    }

    void agreesWithAnIndependentSchedule()
    {
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 300; ++round) {
            auto s = fixture::startedState();
            auto r = fixture::startedState();
            const QString password =
                fixture::mixedText(random, std::uniform_int_distribution<int>(3, 20)(random));
            quantum::kural(*s, password);
            reference::keySchedule(*r, password);
            QCOMPARE(s->yk, r->yk);
            QCOMPARE(s->xy, r->xy);
            QCOMPARE(range(*s, 1, 100), range(*r, 1, 100));
            QCOMPARE(s->mask, r->mask);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeySchedule)
#include "test_key_schedule.moc"
