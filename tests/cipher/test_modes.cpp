#include "cipher_fixture.h"
#include "reference_cipher.h"

#include "cipher/alphabets.h"
#include "cipher/commands.h"
#include "cipher/instructions.h"
#include "cipher/key_schedule.h"
#include "cipher/line_ciphers.h"

#include <QTest>

using quantum::CipherOutcome;
using quantum::CipherState;
using quantum::InstructionSet;
using quantum::Key;
using quantum::LineResult;
using Mode = quantum::CipherMode;

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(InstructionSet)

namespace {

CipherOutcome encipher(CipherState &s, Mode mode, const QString &password, const QStringList &lines,
                       bool noise = false)
{
    return quantum::encrypt(s, mode, password, lines, noise);
}

// Decrypt with `mode` checked; ciphertext of a mode shows that mode itself.
CipherOutcome decipher(CipherState &s, Mode mode, const QString &password, const QStringList &lines)
{
    return quantum::decrypt(s, password, lines, mode);
}

// What work() returns with the cipher on the instruction set `set`.
template <typename Work> auto inSet(InstructionSet set, Work work)
{
    const quantum::UseInstructionSet use(set);
    return work();
}

using quantum::decipherInMode;
using quantum::encipherInMode;

Key keyOf(const QString &password)
{
    auto s = fixture::startedState();
    return quantum::scheduleKey(password, s);
}

// The residue positions of a block in `mode`: Proton makes their count even.
int lastModulus(const QString &password, Mode mode)
{
    const int last = keyOf(password).lastModulus;
    return mode == Mode::Proton ? last + last % 2 : last;
}

// The first password of the form prefix + two letters with `last` residue positions.
QString passwordWithLastModulus(const QString &prefix, int last, Mode mode)
{
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b) {
            const QString password = prefix + a + b;
            if (lastModulus(password, mode) == last)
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

// Enciphers the lines with the instruction set and with the scalar path,
// each from the state given: both must write the same lines, count the same
// and leave the same sums.
void encipherAsTheScalarPath(InstructionSet set, const Key &key, const CipherState &state,
                             Mode mode, const QStringList &lines, bool noise)
{
    CipherState wide = state;
    CipherState narrow = state;
    const CipherOutcome fast =
        inSet(set, [&] { return encipherInMode(key, wide, mode, lines, noise); });
    const CipherOutcome slow = inSet(
        InstructionSet::scalar, [&] { return encipherInMode(key, narrow, mode, lines, noise); });
    QCOMPARE(fast.lines, slow.lines);
    QCOMPARE(fast.results, slow.results);
    QCOMPARE(wide.byteSum, narrow.byteSum);
    QCOMPARE(wide.residueSum, narrow.residueSum);
    QCOMPARE(fast.unitsRead, slow.unitsRead);
    QCOMPARE(fast.unitsWritten, slow.unitsWritten);
}

// Changes a character of a line at random, four times in five: any unit, one
// below 256, one that reads below zero or a changed filler for Proton; a
// digit, a foreign character or two zero digits for the others.
void damage(std::mt19937 &random, Mode mode, QString &line)
{
    if (line.isEmpty())
        return;
    const auto at = qsizetype(random() % line.size() / 2 * 2);
    const int kind = int(random() % 5);
    if (mode == Mode::Proton) {
        const int values[] = {int(random() % 30000) + 256, int(random() % 256), 256,
                              line[at].unicode() ^ 1};
        if (kind < 4)
            line[at] = QChar(char16_t(values[kind]));
        return;
    }
    const QString digits = mode == Mode::Photon
                               ? "0123456789ABCDEF"
                               : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    switch (kind) {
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

// Deciphers the lines with the instruction set and with the scalar path: both
// must write the same lines and count the same. Returns the first's outcome.
CipherOutcome decipherAsTheScalarPath(InstructionSet set, Mode mode, const QString &password,
                                      const QStringList &cipher)
{
    auto wide = fixture::startedState();
    auto narrow = fixture::startedState();
    const CipherOutcome fast = inSet(set, [&] { return decipher(wide, mode, password, cipher); });
    const CipherOutcome slow =
        inSet(InstructionSet::scalar, [&] { return decipher(narrow, mode, password, cipher); });
    [&] {
        QCOMPARE(fast.lines, slow.lines);
        QCOMPARE(fast.results, slow.results);
        QCOMPARE(fast.unitsRead, slow.unitsRead);
        QCOMPARE(fast.unitsWritten, slow.unitsWritten);
    }();
    return fast;
}

// What the command should have done with each line, non-empty lines all alike.
std::vector<LineResult> resultsFor(const QStringList &lines, LineResult nonEmpty)
{
    std::vector<LineResult> results;
    for (const QString &line : lines)
        results.push_back(line.isEmpty() ? LineResult::Empty : nonEmpty);
    return results;
}

// Every mode with each instruction set that has vector paths.
void addModesAndVectorSets()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<InstructionSet>("set");
    for (InstructionSet set : {InstructionSet::avx2, InstructionSet::avx512})
        for (auto [name, mode] : {std::pair{"Proton", Mode::Proton},
                                  {"Electron", Mode::Electron},
                                  {"Photon", Mode::Photon}})
            QTest::addRow("%s, %s", name, quantum::nameOf(set)) << mode << set;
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
        QTest::addColumn<int>("passwordLength");
        QTest::addColumn<int>("lastModulus");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("length");
        QTest::newRow("one letter, 3-unit password") << 3 << 10 << "a" << 5;
        QTest::newRow("two letters, 3-unit password") << 3 << 10 << "ab" << 10;
        QTest::newRow("three letters, 3-unit password") << 3 << 10 << "abc" << 10;
        QTest::newRow("four letters, 3-unit password") << 3 << 10 << "abcd" << 15;
        QTest::newRow("two letters, 4-unit password: a block of padding") << 4 << 12 << "ab" << 12;
        QTest::newRow("five letters, 4-unit password") << 4 << 12 << "abcde" << 18;
    }
    void protonBlockLengths()
    {
        QFETCH(int, passwordLength);
        QFETCH(int, lastModulus);
        QFETCH(QString, line);
        QFETCH(int, length);
        const QString password = passwordWithLastModulus(QString(passwordLength - 2, QChar(u'p')),
                                                         lastModulus, Mode::Proton);
        QVERIFY(!password.isEmpty());
        auto s = fixture::startedState();
        const CipherOutcome cipher = encipher(s, Mode::Proton, password, {line});
        QCOMPARE(cipher.lines.at(0).size(), length);
        for (QChar c : cipher.lines.at(0))
            QVERIFY(c.unicode() >= 256 && !c.isSurrogate());
        QCOMPARE(cipher.unitsRead, line.size());
        QCOMPARE(cipher.unitsWritten, length);
        QCOMPARE(cipher.results, std::vector{LineResult::Enciphered});
        QCOMPARE(decipher(s, Mode::Proton, password, cipher.lines).lines, QStringList{line});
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
        const QStringList cipher = encipher(s, mode, "abc", {"hello"}).lines;
        QCOMPARE(keyOf("abc").length, 3);
        QCOMPARE(cipher.at(0).size(), blocks * 2 * (lastModulus("abc", mode) - 1));
        const CipherOutcome plain = decipher(s, mode, "abc", cipher);
        QCOMPARE(plain.lines, QStringList{"hello"});
        QCOMPARE(plain.mode, mode);
        QCOMPARE(plain.results, std::vector{LineResult::Deciphered});
        QCOMPARE(plain.unitsRead, cipher.at(0).size());
        QCOMPARE(plain.unitsWritten, 5);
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
            const CipherOutcome outcome = encipher(s, mode, password, plain, quantum);
            const QStringList &cipher = outcome.lines;
            qint64 written = 0;
            for (int i = 0; i < plain.size(); ++i) {
                QCOMPARE(cipher.at(i).isEmpty(), plain.at(i).isEmpty());
                QVERIFY(!cipher.at(i).contains(QChar(u'\0')));
                written += cipher.at(i).size();
            }
            QCOMPARE(outcome.unitsWritten, written);
            QCOMPARE(outcome.results, resultsFor(plain, LineResult::Enciphered));
            if (!quantum) {
                reference::State r;
                reference::keySchedule(r, password, s.clock);
                for (int i = 0; i < plain.size(); ++i)
                    QCOMPARE(cipher.at(i), reference::encipher(r, mode, plain.at(i)));
            }
            const CipherOutcome back = decipher(s, mode, password, cipher);
            QCOMPARE(back.lines, plain);
            QCOMPARE(back.results, resultsFor(plain, LineResult::Deciphered));
        }
    }

    void quantumNoiseChangesOnlyTheNoise_data() { addModes(); }
    void quantumNoiseChangesOnlyTheNoise()
    {
        QFETCH(Mode, mode);
        auto s = fixture::startedState();
        const QStringList line{"The same line, twice."};
        const QStringList plain = encipher(s, mode, "secret", line).lines;
        QCOMPARE(encipher(s, mode, "secret", line).lines, plain);
        // The noise moves on with the running sums, so the second noisy text differs.
        const QStringList noisy = encipher(s, mode, "secret", line, true).lines;
        const QStringList noisier = encipher(s, mode, "secret", line, true).lines;
        if (mode != Mode::Proton)
            QVERIFY(noisy != plain && noisier != noisy);
        QCOMPARE(decipher(s, mode, "secret", noisy).lines, line);
        QCOMPARE(decipher(s, mode, "secret", noisier).lines, line);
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
            const QStringList cipher = encipher(s, Mode::Electron, password, plain, true).lines;
            const Key key = keyOf(password);
            for (int j = 2; j <= key.lastModulus; ++j)
                largeModuli += key.moduli[j] > 140;
            for (const QString &line : cipher)
                for (QChar c : line)
                    QVERIFY(c.unicode() < 128 &&
                            quantum::alphabets().digitPosition[c.unicode()] < 64);
            QCOMPARE(decipher(s, Mode::Electron, password, cipher).lines, plain);
            reference::State r;
            reference::keySchedule(r, password, s.clock);
            for (int i = 0; i < plain.size(); ++i)
                QCOMPARE(reference::decipher(r, Mode::Electron, cipher.at(i)), plain.at(i));
        }
        QVERIFY(largeModuli > 0);
    }

    void encipheringVectorPathsMatchTheScalarPath_data() { addModesAndVectorSets(); }
    void encipheringVectorPathsMatchTheScalarPath()
    {
        // The vector paths encipher a group of blocks at once and carry the
        // running sums across lanes: lines that end inside, at and just past
        // those groups, every password length, with and without noise and
        // from sums past 32 bits must come out as the scalar path writes them.
        QFETCH(Mode, mode);
        QFETCH(InstructionSet, set);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 60; ++round) {
            auto wide = fixture::startedState();
            const Key key = quantum::scheduleKey(fixture::mixedText(random, 3 + round % 15), wide);
            wide.byteSum = round % 2 ? 71 : 4294967000LL + round;
            wide.residueSum = round % 2 ? 71 : 8589934000LL + round;
            const bool noise = round % 5 != 0;

            QStringList lines = randomLines(random, mode, 6, 300);
            for (int blocks : {1, 7, 8, 9, 15, 16, 17, 32, 33}) {
                const int units =
                    mode == Mode::Photon ? blocks * key.length : blocks * key.length / 2;
                lines << (mode == Mode::Photon ? fixture::textFrom(random, units, latin1)
                                               : fixture::mixedText(random, units).left(units));
            }
            encipherAsTheScalarPath(set, key, wide, mode, lines, noise);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void shortLinesDrawnTogetherMatchTheScalarPath_data() { addModesAndVectorSets(); }
    void shortLinesDrawnTogetherMatchTheScalarPath()
    {
        // Lines shorter than a group are drawn many at a time: groups then
        // span several lines, and the lines between that are left as they
        // are (empty, or beyond Latin-1 for Photon) must leave no gap. Enough
        // lines to fill several blocks of lines in memory.
        QFETCH(Mode, mode);
        QFETCH(InstructionSet, set);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        std::mt19937 random(fixture::seed());
        for (const int passwordLength : {3, 8, 17}) {
            for (const bool noise : {false, true}) {
                auto wide = fixture::startedState();
                const Key key =
                    quantum::scheduleKey(fixture::mixedText(random, passwordLength), wide);
                QStringList lines = randomLines(random, mode, 3000, 2 * passwordLength);
                for (qsizetype i = 5; i < lines.size(); i += 37)
                    lines[i] = i % 2 != 0 ? QString() : lines[i] + QChar(0x100);
                encipherAsTheScalarPath(set, key, wide, mode, lines, noise);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    void noiseFollowsTheClockAsTheScalarPathDoes_data() { addModesAndVectorSets(); }
    void noiseFollowsTheClockAsTheScalarPathDoes()
    {
        // The clock is read every 4096 blocks, and the vector paths draw two
        // groups at once: a reading that changes between those two groups
        // must reach each as the scalar path reads it.
        QFETCH(Mode, mode);
        QFETCH(InstructionSet, set);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        const auto ticking = [] {
            auto s = fixture::startedState();
            s.clock = [reading = 0]() mutable {
                ++reading;
                return quantum::Moment{46000 + reading, 0.1 + 0.0731 * reading};
            };
            return s;
        };
        auto wide = ticking(), narrow = ticking();
        const Key key = quantum::scheduleKey("abc", wide);
        quantum::scheduleKey("abc", narrow);
        std::mt19937 random(fixture::seed());
        // Blocks of 3 bytes: a first line of one group, so that the readings
        // come inside a pair of groups of the second line, where both paths
        // take them (a group shares one reading).
        const auto line = [&](int bytes) {
            return mode == Mode::Photon ? fixture::textFrom(random, bytes, latin1)
                                        : fixture::mixedText(random, bytes / 2).left(bytes / 2);
        };
        const int group = set == InstructionSet::avx512 ? 16 : 8;
        const QStringList lines{line(3 * group), line(3 * 4096 * 3 + 100)};
        const CipherOutcome fast =
            inSet(set, [&] { return encipherInMode(key, wide, mode, lines, true); });
        const CipherOutcome slow = inSet(
            InstructionSet::scalar, [&] { return encipherInMode(key, narrow, mode, lines, true); });
        QCOMPARE(fast.results, slow.results);
        QCOMPARE(fast.lines, slow.lines);
    }

    void decipheringVectorPathsMatchTheScalarPath_data() { addModesAndVectorSets(); }
    void decipheringVectorPathsMatchTheScalarPath()
    {
        // The vector readers settle a group of blocks at once and leave to the
        // scalar one what they cannot settle. Good lines, lines with a
        // character changed, a foreign character, a value below zero, or
        // (Proton) a small filler, that end inside, at and just past a group,
        // with passwords of every length, must read back the same.
        QFETCH(Mode, mode);
        QFETCH(InstructionSet, set);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        std::mt19937 random(fixture::seed());
        int readBack = 0;
        for (int round = 0; round < 45; ++round) {
            const QString password = fixture::textFrom(random, 3 + round % 15, "abcdefghijk");
            auto s = fixture::startedState();
            const int length = keyOf(password).length;
            const int unitsPerBlock = mode == Mode::Photon ? length : length / 2;
            QStringList plain = randomLines(random, mode, 4, 150);
            for (int blocks : {1, 7, 8, 9, 15, 16, 17, 33})
                plain << fixture::textFrom(random, std::max(1, blocks * unitsPerBlock),
                                           "abc\u00E9");
            QStringList cipher = encipher(s, mode, password, plain, round % 2 == 1).lines;
            for (QString &line : cipher)
                damage(random, mode, line);
            const CipherOutcome fast = decipherAsTheScalarPath(set, mode, password, cipher);
            if (QTest::currentTestFailed())
                return;
            for (int i = 0; i < plain.size(); ++i)
                readBack += fast.lines.at(i) == plain.at(i) && !plain.at(i).isEmpty();
        }
        QVERIFY2(readBack > 50, qPrintable(QString::number(readBack)));
    }

    void shortLinesReadTogetherMatchTheScalarPath_data() { addModesAndVectorSets(); }
    void shortLinesReadTogetherMatchTheScalarPath()
    {
        // Lines shorter than a group are read many at a time, groups spanning
        // lines. A damaged line, or one only the scalar path settles, must
        // fail or read as it does alone, and its neighbours in the same
        // group still read; lines of another length, empty lines and lines
        // too long to join sit between them, some long enough to be read in
        // pieces, damaged in any.
        QFETCH(Mode, mode);
        QFETCH(InstructionSet, set);
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        std::mt19937 random(fixture::seed());
        for (const int passwordLength : {3, 8, 17}) {
            auto s = fixture::startedState();
            const QString password = fixture::mixedText(random, passwordLength);
            QStringList plain = randomLines(random, mode, 3000, 2 * passwordLength);
            for (qsizetype i = 250; i < plain.size(); i += 500)
                plain[i] = randomLines(random, mode, 1, 6000).constFirst();
            QStringList cipher = encipher(s, mode, password, plain, true).lines;
            std::vector<bool> changed(std::size_t(cipher.size()));
            for (qsizetype i = 250; i < cipher.size(); i += 1000) {
                damage(random, mode, cipher[i]);
                changed[std::size_t(i)] = true;
            }
            for (qsizetype i = 3; i < cipher.size(); i += 29) {
                damage(random, mode, cipher[i]);
                changed[std::size_t(i)] = true;
            }
            for (qsizetype i = 7; i < cipher.size(); i += 101) {
                cipher[i] = i % 2 != 0 ? cipher[i].chopped(std::min<qsizetype>(1, cipher[i].size()))
                                       : cipher[i].repeated(20);
                changed[std::size_t(i)] = true;
            }
            const CipherOutcome fast = decipherAsTheScalarPath(set, mode, password, cipher);
            if (QTest::currentTestFailed())
                return;
            for (qsizetype i = 0; i < plain.size(); ++i)
                if (!changed[std::size_t(i)])
                    QCOMPARE(fast.lines.at(i), plain.at(i));
        }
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
            const QStringList cipher = encipher(s, mode, "control", plain, quantum).lines;
            QCOMPARE(decipher(s, mode, "control", cipher).lines, plain);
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
            const QString cipher = encipher(s, mode, password, plain, round % 2).lines.at(0);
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
            const CipherOutcome outcome = decipher(s, mode, password, {damaged});
            const QString back = outcome.lines.at(0);
            QVERIFY2(back == damaged || back == plain.at(0), qPrintable(QString::number(at)));
            // Both ways of the reference to the block's number agree with the library.
            reference::State r;
            reference::keySchedule(r, password, s.clock);
            QCOMPARE(reference::decipher(r, mode, damaged), back);
            QCOMPARE(reference::decipher(r, mode, damaged, reference::Remaindering::asWritten),
                     back);
            if (back == damaged) {
                QCOMPARE(outcome.unitsWritten, 0);
                QCOMPARE(outcome.results, std::vector{LineResult::FailedCheck});
            }
        }
    }

    void wrongPasswordLeavesTheText_data() { addModes(); }
    void wrongPasswordLeavesTheText()
    {
        QFETCH(Mode, mode);
        std::mt19937 random(fixture::seed());
        auto s = fixture::startedState();
        const QStringList plain = randomLines(random, mode, 30, 50);
        const QStringList cipher = encipher(s, mode, "right password", plain, true).lines;
        for (const QString wrong :
             {"right passworD", "righ", "Right password", "abc", "right password too long"}) {
            if (wrong.left(17) == QStringLiteral("right password"))
                continue;
            const CipherOutcome outcome = decipher(s, mode, wrong, cipher);
            QCOMPARE(outcome.lines, cipher);
            QCOMPARE(outcome.unitsWritten, 0);
            QCOMPARE(outcome.results, resultsFor(cipher, LineResult::FailedCheck));
        }
    }

    // Ciphertext pasted from mail or chat, with blanks around its lines.
    void blanksAroundCiphertextAreReadPast_data() { addModes(); }
    void blanksAroundCiphertextAreReadPast()
    {
        QFETCH(Mode, mode);
        auto s = fixture::startedState();
        const QStringList plain{"Meet me at five", "bring the map", "or not"};
        const QStringList cipher = encipher(s, mode, "blanks", plain, true).lines;
        QString damaged = cipher.at(2);
        damaged.remove(damaged.size() / 2, 1);
        const QStringList pasted{" " + cipher.at(0) + "\t", QChar(0xA0) + cipher.at(1) + " \u00A0",
                                 "\t " + damaged + " ", " \t\u00A0"};

        const CipherOutcome clean = decipher(s, Mode::Electron, "blanks", cipher);
        const CipherOutcome outcome = decipher(s, Mode::Electron, "blanks", pasted);
        QCOMPARE(outcome.mode, mode);
        QCOMPARE(outcome.lines,
                 (QStringList{plain.at(0), plain.at(1), pasted.at(2), pasted.at(3)}));
        QCOMPARE(outcome.results, (std::vector{LineResult::Deciphered, LineResult::Deciphered,
                                               LineResult::FailedCheck, LineResult::Empty}));
        // The counts are of what the mode read: the lines without their blanks.
        const qint64 damagedRead = mode == Mode::Electron ? 0 : damaged.size();
        QCOMPARE(outcome.unitsRead, cipher.at(0).size() + cipher.at(1).size() + damagedRead);
        QCOMPARE(outcome.unitsWritten, plain.at(0).size() + plain.at(1).size());
        // Without blanks the counts stay those of every line.
        QCOMPARE(clean.unitsRead, cipher.at(0).size() + cipher.at(1).size() + cipher.at(2).size());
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
        QStringList lines;
        // Every length up to four blocks, so that some pass the length test.
        for (int length = 1; length <= line.size() * 4; ++length)
            lines << line.repeated(4).left(length);
        const CipherOutcome outcome = decipherInMode(keyOf("abc"), mode, lines);
        QCOMPARE(outcome.lines, lines);
        QCOMPARE(outcome.unitsWritten, 0);
        // Short beginnings may be written in the mode's characters: those fail the check.
        const QString base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < lines.size(); ++i) {
            bool form = true;
            for (QChar c : lines.at(i))
                form = form &&
                       (mode == Mode::Proton     ? c.unicode() > 255
                        : mode == Mode::Electron ? base64.contains(c)
                                                 : QStringLiteral("0123456789ABCDEF").contains(c));
            QCOMPARE(outcome.results.at(i),
                     form ? LineResult::FailedCheck : LineResult::NotCiphertext);
        }
    }

    void countsFollowEachMode()
    {
        auto s = fixture::startedState();
        const QStringList lines{"", "abc", QString::fromUtf16(u"\u0416x"), ""};
        QCOMPARE(encipher(s, Mode::Proton, "count", lines).unitsRead, 5);
        QCOMPARE(encipher(s, Mode::Electron, "count", lines).unitsRead, 5);
        const CipherOutcome photon = encipher(s, Mode::Photon, "count", lines);
        QCOMPARE(photon.unitsRead, 5); // the Cyrillic line counts although it stays
        QCOMPARE(photon.lines.at(2), lines.at(2));
        QCOMPARE(photon.unitsWritten, photon.lines.at(1).size());
        QCOMPARE(photon.results, (std::vector{LineResult::Empty, LineResult::Enciphered,
                                              LineResult::BeyondLatin1, LineResult::Empty}));
        for (Mode mode : {Mode::Proton, Mode::Electron, Mode::Photon}) {
            const CipherOutcome empty = encipher(s, mode, "count", {"", ""});
            QCOMPARE(empty.lines, (QStringList{"", ""}));
            QCOMPARE(empty.unitsRead, 0);
            QCOMPARE(empty.unitsWritten, 0);
        }
    }

    void photonTakesLatin1Only_data()
    {
        QTest::addColumn<int>("at");
        // In the first, a middle and the last of the lines' whole 16-unit
        // chunks, on their edges, and in the units past them.
        for (int at : {0, 7, 15, 16, 31, 32, 47, 48, 52})
            QTest::addRow("unit %d", at) << at;
    }
    void photonTakesLatin1Only()
    {
        QFETCH(int, at);
        auto s = fixture::startedState();
        const QString latin1Line(53, QChar(u'\u00FF'));
        for (char16_t beyond : {u'\u0100', u'\uFF00', u'\u8000', u'\uFFFF'}) {
            QString line = latin1Line;
            line[at] = QChar(beyond);
            const CipherOutcome left = encipher(s, Mode::Photon, "latin", {line});
            QCOMPARE(left.results, std::vector{LineResult::BeyondLatin1});
            QCOMPARE(left.lines, QStringList{line});
        }
        QString line = latin1Line;
        line[at] = QChar(u'\u0001');
        const CipherOutcome taken = encipher(s, Mode::Photon, "latin", {line});
        QCOMPARE(taken.results, std::vector{LineResult::Enciphered});
        QCOMPARE(decipher(s, Mode::Photon, "latin", taken.lines).lines, QStringList{line});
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
        const CipherOutcome outcome = encipher(s, mode, "long lines", lines, true);
        const QStringList &cipher = outcome.lines;
        QVERIFY(cipher.at(0) != lines.at(0));
        QCOMPARE(cipher.at(1), lines.at(1));
        QCOMPARE(cipher.at(2), lines.at(2));
        QCOMPARE(outcome.results,
                 (std::vector{LineResult::Enciphered, LineResult::TooLong, LineResult::TooLong}));
        QCOMPARE(quantum::longestEncipheredLine(mode), refused - 1);
        QCOMPARE(outcome.unitsRead, refused - 1 + (refusedCounts ? refused + 900000 : 0));
        QCOMPARE(decipher(s, mode, "long lines", cipher).lines, lines);
    }

    void longTextWithNoiseEnciphersToTheEnd_data() { addModes(); }
    void longTextWithNoiseEnciphersToTheEnd()
    {
        QFETCH(Mode, mode);
        std::mt19937 random(fixture::seed());
        auto s = fixture::startedState();
        s.random = [](int upper) { return upper; };
        const QStringList plain = randomLines(random, mode, 3000, 400);
        const Key key = quantum::scheduleKey("a password of 17+", s);
        // As after a long session: sums that no longer fit 32 bits.
        s.byteSum = 2147483000;
        s.residueSum = 2147483000;
        const QStringList cipher = encipherInMode(key, s, mode, plain, true).lines;
        QVERIFY(s.byteSum > 2147483647LL || mode == Mode::Proton);
        for (int i = 0; i < plain.size(); ++i)
            QCOMPARE(cipher.at(i).isEmpty(), plain.at(i).isEmpty());
        QCOMPARE(decipher(s, mode, "a password of 17+", cipher).lines, plain);
    }

    void shortPasswordIsRefused_data()
    {
        QTest::addColumn<bool>("encrypting");
        QTest::newRow("Encrypt") << true;
        QTest::newRow("Decrypt") << false;
    }
    void shortPasswordIsRefused()
    {
        QFETCH(bool, encrypting);
        auto s = fixture::startedState();
        s.byteSum = 5000;
        s.random = [](int) -> int { throw std::logic_error("no key schedule may run"); };
        const QStringList lines{"some text", "2ANAkALEIARAHE+/"};
        const CipherOutcome outcome = encrypting ? encipher(s, Mode::Photon, "ab", lines)
                                                 : decipher(s, Mode::Photon, "ab", lines);
        QVERIFY(outcome.refused);
        QCOMPARE(outcome.lines, lines);
        QCOMPARE(outcome.mode, Mode::Photon); // no mode read from the text
        // Each command reduces the byte sum first, refused or not.
        QCOMPARE(s.byteSum, encrypting ? 5000 % 1965 : 5000 % 2022);
    }
};

CIPHER_TEST_MAIN(TestModes)
#include "test_modes.moc"
