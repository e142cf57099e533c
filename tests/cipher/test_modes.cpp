#include "cipher_fixture.h"
#include "reference_cipher.h"

#include "cipher/digit_groups.h"
#include "cipher/electron.h"
#include "cipher/key_schedule.h"
#include "cipher/noise_clock.h"
#include "cipher/photon.h"
#include "cipher/proton.h"

#include <QTest>

using quantum::WorkingState;
using Mode = reference::Mode;

Q_DECLARE_METATYPE(Mode)

namespace {

QStringList runEncipher(WorkingState &s, Mode mode, const QStringList &lines, bool quantum)
{
    switch (mode) {
    case Mode::Proton:
        return quantum::kuralu(s, lines);
    case Mode::Electron:
        return quantum::kurala(s, lines, quantum);
    default:
        return quantum::kuralf(s, lines, quantum);
    }
}

// What the Encrypt command does with the library.
QStringList encipher(WorkingState &s, Mode mode, const QString &password, const QStringList &lines,
                     bool quantum = false)
{
    s.zam = 71;
    s.test %= 1965;
    quantum::kural(s, password);
    return runEncipher(s, mode, lines, quantum);
}

// What the Dencrypt command does once the mode is known.
QStringList decipher(WorkingState &s, Mode mode, const QString &password, const QStringList &lines,
                     quantum::Instructions instructions = quantum::Instructions::widest)
{
    s.test %= 2022;
    s.zam = 71;
    quantum::kural(s, password);
    quantum::hkon(s, s.xy + 1);
    switch (mode) {
    case Mode::Proton:
        return quantum::bozalu(s, lines);
    case Mode::Electron:
        return quantum::bozala(s, lines, instructions);
    default:
        return quantum::bozalf(s, lines, instructions);
    }
}

// The first password of the form prefix + two letters whose key schedule gives `xy`.
QString passwordWithXy(const QString &prefix, int xy, bool proton)
{
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b) {
            auto s = fixture::startedState();
            const QString password = prefix + a + b;
            quantum::kural(*s, password);
            if ((proton ? s->xy + s->xy % 2 : s->xy) == xy)
                return password;
        }
    return {};
}

const QString latin1 = [] {
    QString all;
    for (int c = 1; c <= 0xFF; ++c)
        all += QChar(char16_t(c));
    return all;
}();

// Random lines for a mode: any text, or for Photon text of U+0001..U+00FF.
QStringList randomLines(std::mt19937 &random, Mode mode, int count, int longest)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const int length = std::uniform_int_distribution<int>(0, longest)(random);
        lines << (mode == Mode::Photon ? fixture::textFrom(random, length, latin1)
                                       : fixture::mixedText(random, length));
    }
    return lines;
}

void addModes()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("Proton") << Mode::Proton;
    QTest::newRow("Electron") << Mode::Electron;
    QTest::newRow("Photon") << Mode::Photon;
}

} // namespace

class TestModes : public QObject {
    Q_OBJECT

private slots:
    void protonBlockLengths_data()
    {
        QTest::addColumn<int>("yk");
        QTest::addColumn<int>("xy");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("length");
        QTest::newRow("one letter, yk 3") << 3 << 10 << "a" << 5;
        QTest::newRow("two letters, yk 3") << 3 << 10 << "ab" << 10;
        QTest::newRow("three letters, yk 3") << 3 << 10 << "abc" << 10;
        QTest::newRow("four letters, yk 3") << 3 << 10 << "abcd" << 15;
        QTest::newRow("two letters, yk 4: a block of padding") << 4 << 12 << "ab" << 12;
        QTest::newRow("five letters, yk 4") << 4 << 12 << "abcde" << 18;
    }
    void protonBlockLengths()
    {
        QFETCH(int, yk);
        QFETCH(int, xy);
        QFETCH(QString, line);
        QFETCH(int, length);
        const QString password = passwordWithXy(QString(yk - 2, QChar(u'p')), xy, true);
        QVERIFY(!password.isEmpty());
        auto s = fixture::startedState();
        const QStringList cipher = encipher(*s, Mode::Proton, password, {line});
        QCOMPARE(s->xy, xy);
        QCOMPARE(cipher.at(0).size(), length);
        for (QChar c : cipher.at(0))
            QVERIFY(c.unicode() >= 256 && !c.isSurrogate());
        QCOMPARE(s->karsayg, line.size());
        QCOMPARE(s->karsayc, length);
        QCOMPARE(decipher(*s, Mode::Proton, password, cipher), QStringList{line});
    }

    void helloWithThreeCharacters_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("blocks");
        QTest::newRow("Electron: trunc(10/3) + 1 blocks") << Mode::Electron << 4;
        QTest::newRow("Photon: trunc(5/3) + 1 blocks") << Mode::Photon << 2;
    }
    void helloWithThreeCharacters()
    {
        QFETCH(Mode, mode);
        QFETCH(int, blocks);
        auto s = fixture::startedState();
        const QStringList cipher = encipher(*s, mode, "abc", {"hello"});
        QCOMPARE(s->yk, 3);
        QCOMPARE(cipher.at(0).size(), blocks * 2 * (s->xy - 1));
        QCOMPARE(decipher(*s, mode, "abc", cipher), QStringList{"hello"});
        QCOMPARE(s->karsayg, cipher.at(0).size());
        QCOMPARE(s->karsayc, 5);
    }

    void roundTrips_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("quantum");
        for (bool quantum : {false, true})
            for (auto [name, mode] : {std::pair{"Proton", Mode::Proton},
                                      {"Electron", Mode::Electron},
                                      {"Photon", Mode::Photon}})
                QTest::addRow("%s, Quantum %s", name, quantum ? "on" : "off") << mode << quantum;
    }
    void roundTrips()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, quantum);
        std::mt19937 random(fixture::seed());
        auto s = fixture::startedState();
        for (int round = 0; round < 40; ++round) {
            const int length = std::uniform_int_distribution<int>(3, 22)(random);
            const QString password = fixture::mixedText(random, length);
            const QStringList plain = randomLines(random, mode, 12, 90);
            const QStringList cipher = encipher(*s, mode, password, plain, quantum);
            qint64 written = 0;
            for (int i = 0; i < plain.size(); ++i) {
                QCOMPARE(cipher.at(i).isEmpty(), plain.at(i).isEmpty());
                QVERIFY(!cipher.at(i).contains(QChar(u'\0')));
                written += cipher.at(i).size();
            }
            QCOMPARE(s->karsayc, written);
            if (!quantum) {
                auto r = fixture::startedState();
                reference::keySchedule(*r, password);
                for (int i = 0; i < plain.size(); ++i)
                    QCOMPARE(cipher.at(i), reference::encipher(*r, mode, plain.at(i)));
            }
            QCOMPARE(decipher(*s, mode, password, cipher), plain);
        }
    }

    void quantumNoiseChangesOnlyTheNoise_data() { addModes(); }
    void quantumNoiseChangesOnlyTheNoise()
    {
        QFETCH(Mode, mode);
        auto s = fixture::startedState();
        const QStringList line{"The same line, twice."};
        const QStringList plain = encipher(*s, mode, "secret", line);
        QCOMPARE(encipher(*s, mode, "secret", line), plain);
        // The noise moves on with test and gpsran, so the second noisy text differs.
        const QStringList noisy = encipher(*s, mode, "secret", line, true);
        const QStringList noisier = encipher(*s, mode, "secret", line, true);
        if (mode != Mode::Proton)
            QVERIFY(noisy != plain && noisier != noisy);
        QCOMPARE(decipher(*s, mode, "secret", noisy), line);
        QCOMPARE(decipher(*s, mode, "secret", noisier), line);
    }

    void electronNoiseStaysTwoBase64Digits()
    {
        // Long passwords bring moduli up to 173, where unbounded noise would
        // reach 31 * 173 and need a third digit.
        std::mt19937 random(fixture::seed());
        auto s = fixture::startedState();
        int largeModuli = 0;
        for (int round = 0; round < 20; ++round) {
            const QString password =
                fixture::textFrom(random, 17, "abcdefghijklmnopqrstuvwxyz0123456789");
            const QStringList plain = randomLines(random, Mode::Electron, 5, 200);
            const QStringList cipher = encipher(*s, Mode::Electron, password, plain, true);
            for (int j = 2; j <= s->xy; ++j)
                largeModuli += s->an[j] > 140;
            for (const QString &line : cipher)
                for (QChar c : line)
                    QVERIFY(s->gorme[c.unicode()] < 64 && c.unicode() < 128);
            QCOMPARE(decipher(*s, Mode::Electron, password, cipher), plain);
            auto r = fixture::startedState();
            reference::keySchedule(*r, password);
            for (int i = 0; i < plain.size(); ++i)
                QCOMPARE(reference::decipher(*r, Mode::Electron, cipher.at(i)), plain.at(i));
        }
        QVERIFY(largeModuli > 0);
    }

    void rasgeleDrawsTheDigitsKuralaWrites()
    {
        // A line of one block: the digit pairs rasgele draws for its residues
        // are the characters kurala writes.
        for (bool quantum : {false, true}) {
            auto s = fixture::startedState();
            s->zam = 71;
            quantum::kural(*s, "seventeen letters");
            s->test = 3000000000;
            auto copy = std::make_unique<WorkingState>(*s);
            const QString line = "Hello, ";
            const QStringList cipher = quantum::kurala(*copy, {line}, quantum);

            qint64 sum = 0;
            for (int k = 1; k <= s->yk; ++k) {
                const int byte = k <= 2 * line.size()
                                     ? (k % 2 ? line.at((k - 1) / 2).unicode() >> 8
                                              : line.at((k - 1) / 2).unicode() & 0xFF)
                                     : 0;
                s->fn[k] = (s->mask[k - 1] ^ byte) % 256;
                sum += s->fn[k];
            }
            quantum::cevs(*s, 256, s->xy);
            quantum::NoiseClock clock(s->clock);
            quantum::rasgele(*s, s->xy, s->xy + 1 + s->test + sum, quantum, clock);
            QString drawn;
            for (int n = 2; n < 2 * s->xy; ++n)
                drawn += QChar(s->gorsel[s->enk[n]]);
            QCOMPARE(cipher, QStringList{drawn});
            QCOMPARE(s->gpsran, copy->gpsran);
        }
    }

    void electronVectorPathMatchesTheScalarPath()
    {
        // The vector path draws sixteen blocks at once and carries the running
        // sums across lanes: lines that end inside, at and just past those
        // groups, every password length, with and without noise and from
        // sums past 32 bits must come out as the scalar path writes them.
        if (!quantum::widestInstructionsAvailable())
            QSKIP("this processor has no AVX-512: the scalar path is the only one");
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 75; ++round) {
            auto wide = fixture::startedState();
            wide->zam = 71;
            quantum::kural(*wide, fixture::mixedText(random, 3 + round % 15));
            wide->test = round % 2 ? 71 : 4294967000LL + round;
            wide->gpsran = round % 2 ? 71 : 8589934000LL + round;
            auto narrow = std::make_unique<WorkingState>(*wide);
            const bool noise = round % 5 != 0;

            QStringList lines = randomLines(random, Mode::Electron, 6, 300);
            for (int blocks : {1, 15, 16, 17, 32, 33}) {
                const int units = blocks * wide->yk / 2;
                lines << fixture::mixedText(random, units).left(units);
            }
            QCOMPARE(quantum::kurala(*wide, lines, noise),
                     quantum::kurala(*narrow, lines, noise, quantum::Instructions::scalarOnly));
            QCOMPARE(wide->test, narrow->test);
            QCOMPARE(wide->gpsran, narrow->gpsran);
            QCOMPARE(wide->karsayg, narrow->karsayg);
            QCOMPARE(wide->karsayc, narrow->karsayc);
        }
    }

    void decipheringVectorPathMatchesTheScalarPath_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("Electron") << Mode::Electron;
        QTest::newRow("Photon") << Mode::Photon;
    }
    void decipheringVectorPathMatchesTheScalarPath()
    {
        // The vector reader settles sixteen blocks at once and leaves to the
        // scalar one what it cannot settle. Good lines, lines with a digit
        // changed, a foreign character, or (Electron) a value below zero, that
        // end inside, at and just past a group, must read back the same.
        QFETCH(Mode, mode);
        if (!quantum::widestInstructionsAvailable())
            QSKIP("this processor has no AVX-512: the scalar path is the only one");
        std::mt19937 random(fixture::seed());
        const QString digits =
            mode == Mode::Electron
                ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
                : "0123456789ABCDEF";
        int readBack = 0;
        for (int round = 0; round < 40; ++round) {
            // Blocks of 3 to 8 bytes: where the vector reader works, and past it.
            const QString password = fixture::textFrom(random, 3 + round % 6, "abcdefghijk");
            auto s = fixture::startedState();
            quantum::kural(*s, password);
            const int unitsPerBlock = mode == Mode::Electron ? s->yk / 2 : s->yk;
            QStringList plain = randomLines(random, mode, 4, 150);
            for (int blocks : {1, 15, 16, 17, 33})
                plain << fixture::textFrom(random, std::max(1, blocks * unitsPerBlock),
                                           "abc\u00E9");
            QStringList cipher = encipher(*s, mode, password, plain, round % 2 == 1);
            for (QString &line : cipher) {
                if (line.isEmpty())
                    continue;
                const auto at = qsizetype(random() % line.size() / 2 * 2);
                switch (random() % 4) {
                case 1:
                    line[at] = digits.at(int(random() % digits.size()));
                    break;
                case 2:
                    line[at] = QChar(random() % 2 ? u'!' : u'\u00E9');
                    break;
                case 3:
                    line[at] = line[at + 1] = digits.at(0);
                    break;
                }
            }
            auto wide = fixture::startedState();
            auto narrow = fixture::startedState();
            const QStringList fast = decipher(*wide, mode, password, cipher);
            QCOMPARE(fast,
                     decipher(*narrow, mode, password, cipher, quantum::Instructions::scalarOnly));
            QCOMPARE(wide->karsayg, narrow->karsayg);
            QCOMPARE(wide->karsayc, narrow->karsayc);
            for (int i = 0; i < plain.size(); ++i)
                readBack += fast.at(i) == plain.at(i) && !plain.at(i).isEmpty();
        }
        QVERIFY2(readBack > 50, qPrintable(QString::number(readBack)));
    }

    void everyCodeUnitButNulComesBack_data() { addModes(); }
    void everyCodeUnitButNulComesBack()
    {
        QFETCH(Mode, mode);
        QString all;
        for (int c = 1; c <= (mode == Mode::Photon ? 0xFF : 0xFFFF); ++c)
            all += QChar(char16_t(c));
        const QStringList plain{all, "\t", "\u00A0\uFEFF\uFFFD\uFDE8\uFFFC\uFFFF\u001F"};
        for (bool quantum : {false, true}) {
            auto s = fixture::startedState();
            const QStringList cipher = encipher(*s, mode, "control", plain, quantum);
            QCOMPARE(decipher(*s, mode, "control", cipher), plain);
        }
    }

    void damagedCiphertextIsLeftAlone_data() { addModes(); }
    void damagedCiphertextIsLeftAlone()
    {
        QFETCH(Mode, mode);
        std::mt19937 random(fixture::seed());
        auto s = fixture::startedState();
        for (int round = 0; round < 60; ++round) {
            const QString password = fixture::mixedText(random, 3 + round % 15);
            const QStringList plain = randomLines(random, mode, 1, 60);
            if (plain.at(0).isEmpty())
                continue;
            const QString cipher = encipher(*s, mode, password, plain, round % 2).at(0);
            QString damaged = cipher;
            const int at = std::uniform_int_distribution<int>(0, int(cipher.size()) - 1)(random);
            const QString digits =
                mode == Mode::Photon
                    ? "0123456789ABCDEF"
                    : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            do {
                damaged[at] =
                    mode == Mode::Proton
                        ? QChar(char16_t(std::uniform_int_distribution<int>(256, 30000)(random)))
                        : digits.at(std::uniform_int_distribution<int>(0, int(digits.size()) -
                                                                              1)(random));
            } while (damaged == cipher);
            // A change that keeps every residue (a digit moved by a whole
            // modulus, a Proton filler that stays small) still deciphers right.
            const QString back = decipher(*s, mode, password, {damaged}).at(0);
            QVERIFY2(back == damaged || back == plain.at(0), qPrintable(QString::number(at)));
            if (back == damaged)
                QCOMPARE(s->karsayc, 0);
        }
    }

    void wrongPasswordLeavesTheText_data() { addModes(); }
    void wrongPasswordLeavesTheText()
    {
        QFETCH(Mode, mode);
        std::mt19937 random(fixture::seed());
        auto s = fixture::startedState();
        const QStringList plain = randomLines(random, mode, 30, 50);
        const QStringList cipher = encipher(*s, mode, "right password", plain, true);
        for (const QString wrong :
             {"right passworD", "righ", "Right password", "abc", "right password too long"}) {
            if (wrong.left(17) == QStringLiteral("right password"))
                continue;
            QCOMPARE(decipher(*s, mode, wrong, cipher), cipher);
            QCOMPARE(s->karsayc, 0);
        }
    }

    void plainTextIsNotDeciphered_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("line");
        QTest::newRow("Electron: words with spaces") << Mode::Electron << "four words of text";
        QTest::newRow("Electron: Base64 digits and one U+4E00")
            << Mode::Electron << QString(17, QChar(u'Q')) + QChar(u'\u4E00');
        QTest::newRow("Electron: U+007E and above")
            << Mode::Electron << QString(18, QChar(u'\u00C0'));
        QTest::newRow("Photon: lower-case hexadecimal") << Mode::Photon << QString(36, QChar(u'a'));
        QTest::newRow("Proton: one code unit below 256")
            << Mode::Proton << QString(9, QChar(u'\u4E00')) + QChar(u'x');
    }
    void plainTextIsNotDeciphered()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, line);
        auto s = fixture::startedState();
        QStringList lines;
        // Every length up to four blocks, so that some pass the length test.
        for (int length = 1; length <= line.size() * 4; ++length)
            lines << line.repeated(4).left(length);
        QCOMPARE(decipher(*s, mode, "abc", lines), lines);
        QCOMPARE(s->karsayc, 0);
    }

    void countsFollowEachMode()
    {
        auto s = fixture::startedState();
        const QStringList lines{"", "abc", QString::fromUtf16(u"\u0416x"), ""};
        encipher(*s, Mode::Proton, "count", lines);
        QCOMPARE(s->karsayg, 5);
        encipher(*s, Mode::Electron, "count", lines);
        QCOMPARE(s->karsayg, 5);
        const QStringList photon = encipher(*s, Mode::Photon, "count", lines);
        QCOMPARE(s->karsayg, 5); // the Cyrillic line counts although it stays
        QCOMPARE(photon.at(2), lines.at(2));
        QCOMPARE(s->karsayc, photon.at(1).size());
        for (Mode mode : {Mode::Proton, Mode::Electron, Mode::Photon}) {
            QCOMPARE(encipher(*s, mode, "count", {"", ""}), (QStringList{"", ""}));
            QCOMPARE(s->karsayg, 0);
            QCOMPARE(s->karsayc, 0);
        }
    }

    void longestLines_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("refusedCounts");
        QTest::newRow("Proton") << Mode::Proton << 600000 << true;
        QTest::newRow("Electron") << Mode::Electron << 300000 << false;
        QTest::newRow("Photon") << Mode::Photon << 400000 << true;
    }
    void longestLines()
    {
        QFETCH(Mode, mode);
        QFETCH(int, refused);
        QFETCH(bool, refusedCounts);
        auto s = fixture::startedState();
        const QStringList lines{QString(refused - 1, QChar(u'x')), QString(refused, QChar(u'y')),
                                QString(900000, QChar(u'z'))};
        const QStringList cipher = encipher(*s, mode, "long lines", lines, true);
        QVERIFY(cipher.at(0) != lines.at(0));
        QCOMPARE(cipher.at(1), lines.at(1));
        QCOMPARE(cipher.at(2), lines.at(2));
        QCOMPARE(s->karsayg, refused - 1 + (refusedCounts ? refused + 900000 : 0));
        QCOMPARE(decipher(*s, mode, "long lines", cipher), lines);
    }

    void longTextWithNoiseEnciphersToTheEnd_data() { addModes(); }
    void longTextWithNoiseEnciphersToTheEnd()
    {
        QFETCH(Mode, mode);
        std::mt19937 random(fixture::seed());
        auto s = fixture::startedState();
        s->random = [](int upper) { return upper; };
        const QStringList plain = randomLines(random, mode, 3000, 400);
        s->zam = 71;
        quantum::kural(*s, "a password of 17+");
        // As after a long session: sums that no longer fit 32 bits.
        s->test = 2147483000;
        s->gpsran = 2147483000;
        const QStringList cipher = runEncipher(*s, mode, plain, true);
        QVERIFY(s->test > 2147483647LL || mode == Mode::Proton);
        for (int i = 0; i < plain.size(); ++i)
            QCOMPARE(cipher.at(i).isEmpty(), plain.at(i).isEmpty());
        QCOMPARE(decipher(*s, mode, "a password of 17+", cipher), plain);
    }
};

QTEST_GUILESS_MAIN(TestModes)
#include "test_modes.moc"
