/*
 * Builds cipher outcomes by hand and checks the wording that the notice functions make of them,
 * without enciphering a line. A short string stands for the outcome, one letter a line, and
 * outcomeOf turns it into the results vector that encryptNotice, decryptNotice and noticedLines
 * read. The two notice tests are driven by tables: a row gives the string, the parts the notice
 * must hold and the parts it must not. The remaining tests compare line indices and whole reason
 * strings exactly, so a change of wording has to be made here too.
 */
#include "cipher/outcome_notice.h"

#include <QTest>

using quantum::CipherMode;
using quantum::CipherOutcome;
using quantum::LineResult;

// Lets QTest keep the enum in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(CipherMode)

namespace {

// An outcome with these results, one letter a line: e enciphered, d deciphered,
// - empty, l too long, b beyond Latin-1, f failed the check, n not ciphertext.
CipherOutcome outcomeOf(CipherMode mode, const char *results)
{
    // Only the mode and the results are filled in; the other members keep their defaults. The
    // tests therefore hold only while notices are worked out from these two, not from the text of
    // the lines.
    CipherOutcome outcome;
    outcome.mode = mode;
    for (const char *r = results; *r; ++r) {
        switch (*r) {
        case 'e':
            outcome.results.push_back(LineResult::Enciphered);
            break;
        case 'd':
            outcome.results.push_back(LineResult::Deciphered);
            break;
        case 'l':
            outcome.results.push_back(LineResult::TooLong);
            break;
        case 'b':
            outcome.results.push_back(LineResult::BeyondLatin1);
            break;
        case 'f':
            outcome.results.push_back(LineResult::FailedCheck);
            break;
        case 'n':
            outcome.results.push_back(LineResult::NotCiphertext);
            break;
        default:
            // Takes '-' and also any letter not listed above, so a mistyped letter in a row
            // silently becomes an empty line.
            outcome.results.push_back(LineResult::Empty);
        }
    }
    return outcome;
}

QString whole(const quantum::Notice &notice)
{
    // Joined so that a row need not say whether a part belongs to the text or the detail. The line
    // break keeps a part from matching across the seam of the two.
    return notice.text + QLatin1Char('\n') + notice.detail;
}

} // namespace

// The notices' essentials: counts, line numbers, reasons and advice.
class TestOutcomeNotice : public QObject {
    Q_OBJECT

private slots:
    void encryptNotices_data()
    {
        QTest::addColumn<CipherMode>("mode");
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("passwordCut");
        QTest::addColumn<QStringList>("said");   // parts of the notice
        QTest::addColumn<QStringList>("unsaid"); // parts it must not hold
        const auto photon = CipherMode::Photon;
        // An empty list of expected parts means that no notice at all is expected, not merely that
        // nothing is checked.
        QTest::newRow("everything enciphered")
            << photon << "e-e" << false << QStringList{} << QStringList{};
        // No password was cut, so the 17 of the password notice must not turn up.
        QTest::newRow("two lines beyond Latin-1")
            << photon << "ebb" << false << QStringList{"2 lines were not encrypted",
                                                       "lines 2 and 3",
                                                       "beyond Latin-1",
                                                       "Photon",
                                                       "Electron or Proton",
                                                       "marked"}
            << QStringList{"too long", "17"};
        QTest::newRow("one line too long for Electron")
            << CipherMode::Electron << "e-le" << false
            << QStringList{"1 line was not encrypted", "line 3.", "too long for Electron",
                           "299,999"}
            << QStringList{"Latin-1", "They"};
        QTest::newRow("both reasons, numbers beyond five counted")
            << photon << "bbebbbbleb" << false
            << QStringList{"8 lines were",
                           "lines 1, 2, 4, 5, 6 and 3 more.",
                           "7 lines (lines 1, 2, 4, 5, 6 and 2 more) hold",
                           "1 line (line 8) is too long",
                           "399,999",
                           "They are marked"}
            << QStringList{};
        // With no line left, even the word "line" must be missing from the notice.
        QTest::newRow("a long password alone")
            << photon << "ee" << true << QStringList{"Only the first 17 characters"}
            << QStringList{"line"};
        QTest::newRow("a long password and a line left")
            << CipherMode::Proton << "l" << true
            << QStringList{"line 1", "too long for Proton", "599,999", "first 17 characters"}
            << QStringList{};
    }
    void encryptNotices()
    {
        QFETCH(CipherMode, mode);
        QFETCH(QString, results);
        QFETCH(bool, passwordCut);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        // The bytes from toLatin1 are a temporary that lives until the end of this full
        // expression, long enough for outcomeOf to read through the pointer.
        const quantum::Notice notice =
            quantum::encryptNotice(outcomeOf(mode, results.toLatin1().constData()), passwordCut);
        QCOMPARE(notice.isEmpty(), said.isEmpty());
        for (const QString &part : said)
            QVERIFY2(whole(notice).contains(part), qPrintable(part + " in: " + whole(notice)));
        for (const QString &part : unsaid)
            QVERIFY2(!whole(notice).contains(part), qPrintable(part + " in: " + whole(notice)));
    }

    void decryptNotices_data()
    {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("unsaid");
        const QString check = "wrong password, or the line was changed";
        QTest::newRow("everything deciphered") << "dd-d" << QStringList{} << QStringList{};
        QTest::newRow("plain lines among ciphertext pass silently")
            << "dnd-n" << QStringList{} << QStringList{};
        QTest::newRow("no plain line, nothing deciphered")
            << "nn" << QStringList{} << QStringList{};
        QTest::newRow("nothing deciphered, some failed")
            << "ffnf"
            << QStringList{"password is probably wrong", "3 lines (lines 1, 2 and 4)",
                           "Electron ciphertext", check}
            << QStringList{"line 3"};
        // Two deciphered lines show that the password fits, so the notice must not blame it for
        // the whole text.
        QTest::newRow("one failed among deciphered lines")
            << "dfdn"
            << QStringList{"1 line was not decrypted: line 2.", "looks like Electron", check}
            << QStringList{"probably wrong"};
    }
    void decryptNotices()
    {
        QFETCH(QString, results);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        const quantum::Notice notice =
            quantum::decryptNotice(outcomeOf(CipherMode::Electron, results.toLatin1().constData()));
        QCOMPARE(notice.isEmpty(), said.isEmpty());
        for (const QString &part : said)
            QVERIFY2(whole(notice).contains(part), qPrintable(part + " in: " + whole(notice)));
        for (const QString &part : unsaid)
            QVERIFY2(!whole(notice).contains(part), qPrintable(part + " in: " + whole(notice)));
    }

    void noticedLinesAreThoseLeftAgainstTheCommand()
    {
        const CipherOutcome encrypted = outcomeOf(CipherMode::Photon, "eb-lbe");
        // Indices count from 0 here, while the notices number lines from 1: b, l and b stand at 1,
        // 3 and 4. The second argument caps how many are returned, the first ones being kept.
        QCOMPARE(quantum::noticedLines(encrypted, 100), (std::vector<qsizetype>{1, 3, 4}));
        QCOMPARE(quantum::noticedLines(encrypted, 2), (std::vector<qsizetype>{1, 3}));
        // The plain line at 0 is not listed, just as decryption notices pass over it; only the
        // failed lines at 1 and 3 are.
        const CipherOutcome decrypted = outcomeOf(CipherMode::Proton, "nfdf-");
        QCOMPARE(quantum::noticedLines(decrypted, 100), (std::vector<qsizetype>{1, 3}));
    }

    // The reason given for each line left, as a list of lines tells it.
    void reasonsForLinesLeft()
    {
        QCOMPARE(quantum::lineLeftReason(quantum::LineResult::TooLong, CipherMode::Electron),
                 QStringLiteral("too long for Electron, which encrypts at most 299,999 characters "
                                "a line"));
        QCOMPARE(quantum::lineLeftReason(quantum::LineResult::BeyondLatin1, CipherMode::Photon),
                 QStringLiteral("holds characters beyond Latin-1, which Photon cannot encrypt"));
        QCOMPARE(quantum::lineLeftReason(quantum::LineResult::FailedCheck, CipherMode::Proton),
                 QStringLiteral("looks like Proton ciphertext but failed its check: wrong "
                                "password, or the line was changed"));
        QCOMPARE(quantum::lineLeftReason(quantum::LineResult::NotCiphertext, CipherMode::Photon),
                 QStringLiteral("not written in the characters of Photon ciphertext"));
        // Results that leave nothing to explain give an empty reason, which a caller can test for.
        for (const auto done : {quantum::LineResult::Empty, quantum::LineResult::Enciphered,
                                quantum::LineResult::Deciphered})
            QVERIFY(quantum::lineLeftReason(done, CipherMode::Electron).isEmpty());
    }
};

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOutcomeNotice)
#include "test_outcome_notice.moc"
