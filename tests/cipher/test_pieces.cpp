// Whole-text commands in pieces and on threads give what one pass gives.
#include "cipher_fixture.h"

#include "cipher/cipher_state.h"
#include "cipher/commands.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>

using quantum::CipherOutcome;
using quantum::CipherState;
using quantum::LineResult;
using quantum::RunOptions;
using Mode = quantum::CipherMode;

// Needed for the Mode columns of the data tables below, which QFETCH reads back by type.
Q_DECLARE_METATYPE(Mode)

namespace {

// One piece for the whole text, on the calling thread: one pass.
RunOptions onePass()
{
    RunOptions options;
    options.threads = 1;
    // Far more units than any text here holds, so no split can occur; halving the maximum leaves
    // room for sums made with it.
    options.unitsPerPiece = std::numeric_limits<qint64>::max() / 2;
    return options;
}

// Pieces small enough that the test texts take many of them and the threads.
RunOptions inPieces(int threads)
{
    RunOptions options;
    options.threads = threads;
    // 600 lines of 20 units on average hold about 12,000 units, or some 40 pieces of this size.
    options.unitsPerPiece = 300;
    return options;
}

// The 255 characters from U+0001 to U+00FF, control characters included; U+0000 is left out.
const QString latin1 = [] {
    QString all;
    for (int c = 1; c <= 0xFF; ++c)
        all += QChar(char16_t(c));
    return all;
}();

// A random line a mode enciphers, of `length` code units.
QString lineFor(std::mt19937 &random, Mode mode, int length)
{
    // Photon leaves lines with characters above U+00FF, so its lines are drawn from latin1 alone.
    // For the other modes the mixed text is cut to exactly the units asked for, should it come out
    // longer.
    return mode == Mode::Photon ? fixture::textFrom(random, length, latin1)
                                : fixture::mixedText(random, length).left(length);
}

QStringList shortLines(std::mt19937 &random, Mode mode, int count)
{
    QStringList lines;
    // A length may be 0, so empty lines turn up among the others.
    for (int i = 0; i < count; ++i)
        lines << lineFor(random, mode, std::uniform_int_distribution<int>(0, 40)(random));
    return lines;
}

// The first difference between two outcomes, or nothing.
QString differenceOf(const CipherOutcome &a, const CipherOutcome &b)
{
    // Texts are compared only when these agree, so a refused or cancelled run is reported as such
    // and not as a differing line.
    if (a.refused != b.refused || a.cancelled != b.cancelled || a.mode != b.mode)
        return "refused, cancelled or mode";
    // Equal sizes must be settled first, since the loop below indexes both outcomes by the line
    // count of the first. It also relies on an outcome holding a result for every line.
    if (a.lines.size() != b.lines.size() || a.results.size() != b.results.size())
        return "line count";
    for (qsizetype i = 0; i < a.lines.size(); ++i)
        if (a.lines[i] != b.lines[i] || a.results[std::size_t(i)] != b.results[std::size_t(i)])
            return QString("line %1").arg(i + 1);
    if (a.unitsRead != b.unitsRead || a.unitsWritten != b.unitsWritten)
        return QString("units read %1 and %2, written %3 and %4")
            .arg(a.unitsRead)
            .arg(b.unitsRead)
            .arg(a.unitsWritten)
            .arg(b.unitsWritten);
    return {};
}

bool sameSums(const CipherState &a, const CipherState &b)
{
    // Compares the two running sums alone. A test that cares about the generator has to compare it
    // separately.
    return a.byteSum == b.byteSum && a.residueSum == b.residueSum;
}

qint64 unitsOf(const QStringList &lines)
{
    // QString::size counts UTF-16 code units, so a character outside the basic plane adds 2, and
    // blanks count like other characters.
    qint64 units = 0;
    for (const QString &line : lines)
        units += line.size();
    return units;
}

// Some ciphertext lines with blanks around them, as mail leaves them.
QStringList withBlanksAround(QStringList lines)
{
    for (qsizetype i = 0; i < lines.size(); i += 7)
        lines[i] = " \t" + lines[i] + "\u00A0";
    return lines;
}

// Shared by tests that need nothing but a mode and the noise setting: three modes with noise off
// and on make six rows.
void addModesAndNoise()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("noise");
    for (auto [name, mode] : {std::pair{"Proton", Mode::Proton},
                              {"Electron", Mode::Electron},
                              {"Photon", Mode::Photon}})
        for (bool noise : {false, true})
            QTest::addRow("%s, Quantum %s", name, noise ? "on" : "off") << mode << noise;
}

} // namespace

// The tests share one pattern. A reference run is made on a copy of a state, the run under test on
// another copy of it, and both the outcomes and the sums left in the states are compared. The sums
// matter because a later command starts from them, so equal lines alone would not prove equal
// behaviour.
class TestPieces : public QObject {
    Q_OBJECT

private slots:
    void threadsGiveWhatOnePassGives_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("noise");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("lines");
        std::mt19937 random(fixture::seed());
        for (auto [name, mode] : {std::pair{"Proton", Mode::Proton},
                                  {"Electron", Mode::Electron},
                                  {"Photon", Mode::Photon}}) {
            // One unit more than this is the shortest line that is left as too long, and a line of
            // exactly this length is still enciphered. Both appear in longLines below.
            const qsizetype limit = quantum::longestEncipheredLine(mode);
            // Photon leaves lines above U+00FF, the others only lines above
            // their limit, of which a few are enough.
            const QString tooLong(limit + 1, QChar(u'x'));
            QStringList left;
            for (int i = 0; i < 90; ++i) {
                left << lineFor(random, mode, 30);
                // For Photon, i = 0 and 60 take this branch, so only 20, 40 and 80 add a long
                // line; the other modes add five, at 0, 20, 40, 60 and 80.
                if (i % 3 == 0 && mode == Mode::Photon)
                    left << fixture::mixedText(random, 30);
                else if (i % 20 == 0)
                    left << tooLong;
            }
            // A run of 300 lines without a single unit, then pairs of empty lines between lines of
            // 0 to 39 units. Cutting by units must neither lose nor reorder lines that have none.
            QStringList empty(300);
            for (int i = 0; i < 200; ++i)
                empty << QString() << QString() << lineFor(random, mode, i % 40);
            const std::vector<std::pair<const char *, QStringList>> texts{
                {"many short lines", shortLines(random, mode, 600)},
                {"empty lines", empty},
                {"lines the mode leaves", left},
            };
            // The limit is the same for every password: one is enough for the
            // long lines, which cost the most.
            const QStringList longLines{lineFor(random, mode, int(limit)), lineFor(random, mode, 9),
                                        tooLong, lineFor(random, mode, 4000)};
            for (bool noise : {false, true}) {
                const char *state = noise ? "on" : "off";
                // Lengths of 3, 17 and 28 lie below, at and above the 17 characters that the
                // notice about long passwords names.
                for (const char *password :
                     {"abc", "seventeen letter!", "twenty-eight characters long"})
                    for (const auto &[text, lines] : texts)
                        QTest::addRow("%s, Quantum %s, %d-unit password, %s", name, state,
                                      int(strlen(password)), text)
                            << mode << noise << QString(password) << lines;
                QTest::addRow("%s, Quantum %s, long lines near the limit", name, state)
                    << mode << noise << QString("seventeen letter!") << longLines;
            }
        }
    }
    void threadsGiveWhatOnePassGives()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, noise);
        QFETCH(QString, password);
        QFETCH(QStringList, lines);
        // The sums start at arbitrary values other than zero, so a piece that began from zero
        // instead of the sums carried in would show.
        CipherState first = fixture::startedState();
        first.byteSum = 1234;
        first.residueSum = 98765;
        // The one-pass run changes this copy, while first stays as the common start for the
        // threaded runs.
        CipherState onePassState = first;
        const CipherOutcome enciphered =
            quantum::encrypt(onePassState, mode, password, lines, noise, onePass());
        // The same blanked ciphertext goes to every decryption below, so differences can come only
        // from how the work is split.
        const QStringList cipher = withBlanksAround(enciphered.lines);
        // Decryption goes on from the state that encryption left, and the threaded runs follow the
        // same order with their own state.
        CipherState onePassBack = onePassState;
        const CipherOutcome deciphered =
            quantum::decrypt(onePassBack, password, cipher, mode, onePass());
        // Only enciphered lines must come back exactly. Lines left as they were, and empty ones,
        // may carry the added blanks.
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (enciphered.results[std::size_t(i)] == LineResult::Enciphered)
                QCOMPARE(deciphered.lines[i], lines[i]);

        // One thread with small pieces tests the splitting by itself; 2 and 4 add the threads.
        // Each count starts again from first.
        for (int threads : {1, 2, 4}) {
            CipherState s = first;
            const CipherOutcome inThreads =
                quantum::encrypt(s, mode, password, lines, noise, inPieces(threads));
            const QString encipherDifference = differenceOf(inThreads, enciphered);
            QVERIFY2(encipherDifference.isEmpty(), qPrintable(encipherDifference));
            QVERIFY(sameSums(s, onePassState));
            // Uses s as the encryption just left it, so the sums are checked across two commands
            // in a row.
            const CipherOutcome back =
                quantum::decrypt(s, password, cipher, mode, inPieces(threads));
            const QString decipherDifference = differenceOf(back, deciphered);
            QVERIFY2(decipherDifference.isEmpty(), qPrintable(decipherDifference));
            QVERIFY(sameSums(s, onePassBack));
        }
    }

    void encryptionInPiecesGivesOneCall_data() { addModesAndNoise(); }
    void encryptionInPiecesGivesOneCall()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, noise);
        std::mt19937 random(fixture::seed());
        // The last line, of 1000 units, is longer than the 300 asked for in a piece, so a line
        // that cannot fit must still go through whole.
        const QStringList lines = shortLines(random, mode, 120) << QString(1000, QChar(u'z'));
        CipherState whole = fixture::startedState();
        const CipherOutcome oneCall = quantum::encrypt(whole, mode, "a password", lines, noise);
        CipherState wholeBack = whole;
        const CipherOutcome oneDecrypt =
            quantum::decrypt(wholeBack, "a password", oneCall.lines, Mode::Electron);

        // With 121 lines, a size of 7 takes 18 calls, the last with 2 lines, and 50 takes 3. A
        // size of 200 takes one call, as mid stops at the end of the list.
        for (qsizetype size : {1, 7, 50, 200}) {
            CipherState s = fixture::startedState();
            quantum::Encryption encryption(s, mode, "a password", noise);
            QVERIFY(!encryption.refused());
            // An outcome without lines to add the pieces to. It carries the mode because
            // differenceOf compares that as well.
            CipherOutcome joined = quantum::untouchedOutcome(mode, {});
            for (qsizetype from = 0; from < lines.size(); from += size) {
                // Pieces are nested here: the caller hands over a few lines at a time, and next
                // may split those again between two threads. The order of the calls matters, since
                // the sums in s run on from one to the next.
                const CipherOutcome piece = encryption.next(lines.mid(from, size), inPieces(2));
                joined.lines << piece.lines;
                joined.results.insert(joined.results.end(), piece.results.begin(),
                                      piece.results.end());
                joined.unitsRead += piece.unitsRead;
                joined.unitsWritten += piece.unitsWritten;
            }
            const QString encipherDifference = differenceOf(joined, oneCall);
            QVERIFY2(encipherDifference.isEmpty(), qPrintable(encipherDifference));
            QVERIFY(sameSums(s, whole));

            quantum::ModeEvidence evidence;
            // The mode has to be known before the first line is deciphered, so the ciphertext is
            // gone through once for evidence and a second time by Decryption.
            for (qsizetype from = 0; from < lines.size(); from += size)
                evidence.add(oneCall.lines.mid(from, size));
            // Electron is the mode handed to the single decrypt call above, so both ways must
            // agree when the lines give no answer of their own.
            QCOMPARE(evidence.mode().value_or(Mode::Electron), oneDecrypt.mode);
            quantum::Decryption decryption(s, "a password", oneDecrypt.mode);
            CipherOutcome back = quantum::untouchedOutcome(oneDecrypt.mode, {});
            for (qsizetype from = 0; from < lines.size(); from += size) {
                // Runs with the default options, unlike the encryption above, and must still join
                // up to the same outcome.
                const CipherOutcome piece = decryption.next(oneCall.lines.mid(from, size));
                back.lines << piece.lines;
                back.results.insert(back.results.end(), piece.results.begin(), piece.results.end());
                back.unitsRead += piece.unitsRead;
                back.unitsWritten += piece.unitsWritten;
            }
            const QString decipherDifference = differenceOf(back, oneDecrypt);
            QVERIFY2(decipherDifference.isEmpty(), qPrintable(decipherDifference));
            QVERIFY(sameSums(s, wholeBack));
        }
    }

    void modeEvidenceInPiecesIsDetection_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Row names describe the lines only. No row states an expected mode, so the test proves
        // agreement with detectCipherMode and not which mode that is.
        QTest::newRow("Proton") << QStringList{"\u4E00\u0416", "", " \u0101\u0102\u0103\t"};
        QTest::newRow("Electron") << QStringList{"ab+/", "", "QUJD", "0123"};
        QTest::newRow("Photon") << QStringList{"01AF", " 99 ", "", "ABCDEF"};
        QTest::newRow("a digit line among Electron lines")
            << QStringList{"abcd", "xyz+", "", "09:;", "abc"};
        QTest::newRow("digits only, with colons") << QStringList{"::", "", "::"};
        QTest::newRow("plaintext") << QStringList{"Hello,", "w\u00F6rld", "\u4E00 and more"};
        QTest::newRow("blanks and empty lines") << QStringList{"", " ", "\t\u00A0", ""};
    }
    void modeEvidenceInPiecesIsDetection()
    {
        QFETCH(QStringList, lines);
        const auto detected = quantum::detectCipherMode(lines);
        // Tries every way to cut the list into three parts, empty ones included: four lines give
        // 15 ways, five give 21. Evidence must not depend on where the cuts fall or on a part
        // adding nothing.
        for (qsizetype cut = 0; cut <= lines.size(); ++cut)
            for (qsizetype second = cut; second <= lines.size(); ++second) {
                quantum::ModeEvidence evidence;
                evidence.add(lines.mid(0, cut));
                evidence.add(lines.mid(cut, second - cut));
                evidence.add(lines.mid(second));
                QCOMPARE(evidence.mode(), detected);
            }
    }

    void cancelLeavesStateAndLines_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("decrypting");
        QTest::addColumn<int>("threads");
        for (auto [name, mode] : {std::pair{"Proton", Mode::Proton},
                                  {"Electron", Mode::Electron},
                                  {"Photon", Mode::Photon}})
            for (bool decrypting : {false, true})
                for (int threads : {1, 2})
                    QTest::addRow("%s, %s, %d threads", name, decrypting ? "Dencrypt" : "Encrypt",
                                  threads)
                        << mode << decrypting << threads;
    }
    void cancelLeavesStateAndLines()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, decrypting);
        QFETCH(int, threads);
        std::mt19937 random(fixture::seed());
        const QStringList plain = shortLines(random, mode, 400);
        CipherState s = fixture::startedState();
        s.byteSum = 333;
        s.residueSum = 4444;
        // For decryption the ciphertext is made with s itself, which moves its sums on. The copy
        // to compare with is therefore taken only afterwards.
        const QStringList lines =
            decrypting ? quantum::encrypt(s, mode, "password", plain, true).lines : plain;

        // Atomic because the progress callback may set it on one thread while another reads it.
        std::atomic<bool> cancelled = false;
        RunOptions options = inPieces(threads);
        options.cancelled = &cancelled;
        // Cancels at the first report, when some work is already done. About 8,000 units in pieces
        // of 300 make some 27 pieces, so many are still to come.
        options.progress = [&](qint64) { cancelled = true; };
        const CipherState before = s;
        const CipherOutcome outcome =
            decrypting ? quantum::decrypt(s, "password", lines, mode, options)
                       : quantum::encrypt(s, mode, "password", lines, true, options);
        QVERIFY(outcome.cancelled);
        // The whole input comes back, including lines of pieces finished before the cancel, and
        // none of it counts as read.
        QCOMPARE(outcome.lines, lines);
        QCOMPARE(outcome.unitsRead, qint64(0));
        QVERIFY(sameSums(s, before));
        // sameSums does not cover the generator. If noise had drawn from it before the cancel, the
        // next encryption would give other lines.
        QVERIFY(s.generator == before.generator);

        // The state is as if the command never ran: the next one gives what it
        // would have given.
        CipherState untouched = before;
        const CipherOutcome after = decrypting ? quantum::decrypt(s, "password", lines, mode)
                                               : quantum::encrypt(s, mode, "password", lines, true);
        const CipherOutcome expected =
            decrypting ? quantum::decrypt(untouched, "password", lines, mode)
                       : quantum::encrypt(untouched, mode, "password", lines, true);
        QCOMPARE(after.lines, expected.lines);
        QVERIFY(sameSums(s, untouched));
    }

    void cancelledPieceLeavesTheSums()
    {
        std::mt19937 random(fixture::seed());
        CipherState s = fixture::startedState();
        quantum::Encryption encryption(s, Mode::Electron, "password", true);
        // Moves the sums on first, so the check is that a cancelled piece keeps the sums of the
        // piece before it, not just those of a fresh state.
        encryption.next(shortLines(random, Mode::Electron, 20));
        const CipherState before = s;
        // Set before the call, so the piece is cancelled from the outset, without any progress
        // report being needed.
        const std::atomic<bool> cancelled = true;
        RunOptions options;
        options.cancelled = &cancelled;
        const QStringList lines = shortLines(random, Mode::Electron, 20);
        const CipherOutcome outcome = encryption.next(lines, options);
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.lines, lines);
        // Only the sums are compared here, not the generator.
        QVERIFY(sameSums(s, before));
    }

    void progressRisesToTheUnitsRead_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("four threads") << 4;
    }
    void progressRisesToTheUnitsRead()
    {
        QFETCH(int, threads);
        std::mt19937 random(fixture::seed());
        const QStringList lines = shortLines(random, Mode::Electron, 800);
        std::mutex mutex;
        QList<qint64> reports;
        RunOptions options = inPieces(threads);
        options.progress = [&](qint64 units) {
            // Reports may come from several threads, and QList must not be appended to by two at
            // once. The lock also makes the order of the list the order in which the reports
            // arrived.
            const std::lock_guard lock(mutex);
            reports << units;
        };
        CipherState s = fixture::startedState();
        const CipherOutcome cipher =
            quantum::encrypt(s, Mode::Electron, "password", lines, true, options);
        // About 16,000 units make some 53 pieces, so more than four reports show that progress
        // comes along the way and not just at the end. A failure returns here, before back() could
        // be called on an empty list.
        QVERIFY(reports.size() > 4);
        // Equal neighbours pass, but a thread reporting an older total after a newer one would
        // fail.
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
        QCOMPARE(reports.back(), unitsOf(lines));

        // The options are used again and their callback still appends to this list, so the reports
        // of the encryption must go first.
        reports.clear();
        const QStringList withBlanks = withBlanksAround(cipher.lines);
        quantum::decrypt(s, "password", withBlanks, Mode::Electron, options);
        QVERIFY(reports.size() > 4);
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
        // The added blanks count as read: 115 of the 800 lines gained three units each, so a total
        // taken without them would fall 345 short.
        QCOMPARE(reports.back(), unitsOf(withBlanks));
    }
};

CIPHER_TEST_MAIN(TestPieces)
#include "test_pieces.moc"
