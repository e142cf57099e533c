/*
 * Holds the three cipher modes to stored ciphertexts and their noise to a literal reference. Each
 * stored row goes through encrypt and decrypt of the library and then through encipher and
 * decipher of the reference, so a change in either one shows. The noise test instead schedules the
 * same key on both sides, gives both the same clock and running sums, and compares lines and final
 * sums for each instruction set. The sums carry over from line to line, so both sides must take
 * the lines in the same order.
 */
#include "cipher_fixture.h"
#include "reference_cipher.h"

#include "cipher/commands.h"
#include "cipher/key_schedule.h"
#include "cipher/line_ciphers.h"

#include <QTest>

#include <algorithm>

using Mode = quantum::CipherMode;

// Needed for the test table: QFETCH and addColumn pass values through QVariant, which has to know
// the type.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(quantum::InstructionSet)

// Ciphertexts that texts already enciphered depend on: with "Quantum" cleared
// they must come out exactly so in every build, and decipher in every build.
// The answers were computed with the independent implementation in
// reference_cipher.cpp; the test checks the library and that implementation.
class TestKnownAnswers : public QObject {
    Q_OBJECT

    static void row(const char *name, const char16_t *password, Mode mode, const char16_t *line,
                    const char16_t *cipher)
    {
        // The texts are UTF-16 literals ending at the first zero unit, so a row cannot contain
        // U+0000. Escapes keep the rows independent of the encoding of the source.
        QTest::newRow(name) << QStringView(password).toString() << mode
                            << QStringView(line).toString() << QStringView(cipher).toString();
    }

private slots:
    void ciphertexts_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("cipher");
        // The same word and password go through all three modes. Proton's ciphertext is compared
        // as raw code units, hence the escapes; Electron's and Photon's are plain ASCII.
        row("Proton: hello, 3-unit password", u"abc", Mode::Proton, u"hello",
            u"\u05DA\u06EF\u023E\u0381\u0432\u027A\u0167\u03D1\u020A\u01D8\u05AC"
            u"\u058A\u01DC\u03AD\u05B5\u04D8\u068C\u03E8\u0359\u0488");
        row("Electron: hello, 3-unit password", u"abc", Mode::Electron, u"hello",
            u"2ANAkALEIARAHEBAUAiAJADAOERAhA+DNAGA1AKAcA+DGAFAIECAdAwANAiA+DSANAGEEA"
            u"WA");
        row("Photon: hello, 3-unit password", u"abc", Mode::Photon, u"hello",
            u"01020600011209101306061F080B1306081C");
        // The surrogate pair at the end is two code units and has to come back as the same pair.
        row("Proton: Cyrillic and a surrogate pair, 4-unit password", u"pass", Mode::Proton,
            u"\u041F\u0440\u0438\u0432\u0435\u0442, \U0001F600",
            u"\u03F7\u0259\u0425\u050F\u0999\u05E9\u03FE\u057F\u0581\u03A5\u0BB2"
            u"\u07C1\u029B\u0809\u0383\u0453\u08ED\u0573\u028C\u0509\u03C3\u0253"
            u"\u0A87\u02EA\u01EC\u0206\u0210\u05E9\u05ED\u0624\u03C7\u0554\u024D"
            u"\u027F\u07C2\u0923");
        row("Electron: tab and no-break space, 4-unit password", u"pass", Mode::Electron,
            u"tab\u0009and\u00A0no-break space",
            u"pAMEjAIAJEAETAaASE6D0AzDXALANEYEfAXAyE4DwA+DmAnAJEWEjAcAsE5D0ABE6AcAFE"
            u"4DUARAGE6DvAKErAAA/DKEmACAZE0DsALEZAhABE8DfARAXExDrA+DyALAAENEdAAAAEyD"
            u"tAMETAgAHEQEXAaA+D1DyAJEoAfACEzDUAGAsE5D2ALErAJALEKEeARA9D5DpA6DUAmACE"
            u"/DcAMAFEzD0AGEkAcA+DGEYALAWEzD");
        // Lines for Photon stay within U+00FF, in this table as in the noise test. This one
        // touches both ends of that range with U+0001 and U+00FF.
        row("Photon: Latin-1 with a control, 4-unit password", u"pass", Mode::Photon,
            u"caf\u00E9 \u00FF\u0001", u"06091420090C150C2B0908040E2802220F082A02");
        // Only the low byte of U+015F counts in a password, 0x5F, so it weighs the same as a low
        // line would.
        row("Proton: one letter, password with U+015F", u"\u015Fifre", Mode::Proton, u"a",
            u"\u0C1C\u0391\u09E8\u075F\u0BCF\u04A2\u0564");
        // A byte order mark and a replacement character are easily dropped or altered in text
        // conversion; here both must survive unchanged.
        row("Electron: BOM, replacement character, surrogate pair", u"\u015Fifre", Mode::Electron,
            u"\uFEFF\uFFFD\U0001F600", u"OBwA+DSA3D+D+A+DyAJEUEXA6AAB/DMAOEPE4A/DPALEeETA");
        row("Photon: a word, password with U+015F", u"\u015Fifre", Mode::Photon, u"Quantum",
            u"2C2C07060D180D0F2806280B120B0309220D27052A1E0906");
        // The sentence has 29 code units, more than any password can contribute, and is used again
        // with other modes and with a longer password.
        row("Electron: a sentence, nine characters", u"nine char", Mode::Electron,
            u"Quantum encryption technology",
            u"wANEkB6DmDKBkAbEuAOEBEUAOECDbBaAvErAOEgB+DvDKBuAcEYAJECEHAxELDwBNBeEwA"
            u"JE6ABEuDTBhAQEVAKE+DoAQEIDtBzA/DxADEWBAExDKBpAKEzAOEKEfAuEHDoB/AkEsAWE"
            u"NBZEfDVBUA9DHB+DDEJAVEID7BfBeEqAEEXBOEiDNBWA8DNBJE8DTA3DKDaBVBVEuAOENB"
            u"+DTDOBqAMEZANELEWACE7CJBIApE");
        row("Photon: a sentence, nine characters", u"nine char", Mode::Photon,
            u"Quantum encryption technology",
            u"070F2606330D0B1735010904280401484A080100212F0C09151D130D0116072F4D1E04"
            u"05622535110D160F0C0815000B0D4615060C1A1107050525231A0F170502043943");
        row("Proton: a sentence, seventeen characters", u"seventeen letters", Mode::Proton,
            u"Quantum encryption technology",
            u"\u5601\u0B18\u1361\u381A\u169A\u014C\u05BF\u11E8\u1543\u2348\u048E"
            u"\u2F09\u3923\u06EA\u4320\u1FDC\u2F65\u5967\u1554\u0FAA\u21FA\u2F9C"
            u"\u1F03\u088F\u0DB8\u015F\u3150\u0259\u4D80\u1CBA\u1C8B\u1632\u1DCC"
            u"\u0F29\u1407\u04D0\u2059\u2356\u343B\u2E81\u3A71\u0300\u5774\u246D"
            u"\u030F\u5574\u57D1\u1392\u0E24\u0D3F\u1B1E\u2367\u467F\u37DA\u28D0"
            u"\u0300");
        row("Electron: one letter, seventeen characters", u"seventeen letters", Mode::Electron,
            u"x", u"4B7DZB2D0AJAEGJALAWDqB9D8AaABEFBsAOAuESAUEJAXA0DDAJA");
        // The password begins with the 17 units of the rows before it, and units after the
        // seventeenth do not count, so this row uses the same key as they do.
        row("Photon: hexadecimal digits, password over seventeen", u"seventeen letters and more",
            Mode::Photon, u"0123456789ABCDEF",
            u"45353F611F085508320E0C241839861E180007112C052D0A2B19");
    }
    void ciphertexts()
    {
        QFETCH(QString, password);
        QFETCH(Mode, mode);
        QFETCH(QString, line);
        QFETCH(QString, cipher);

        auto s = fixture::startedState();
        const QStringList lines{line};
        // The last argument turns the noise off. With it on, the result would depend on the clock
        // and the running sums and could not be stored.
        QCOMPARE(quantum::encrypt(s, mode, password, lines, false).lines, QStringList{cipher});
        // The text shows its mode whatever mode is checked.
        const Mode otherMode = mode == Mode::Electron ? Mode::Photon : Mode::Electron;
        // The mode passed in is wrong on purpose, Photon for an Electron text and Electron for the
        // others, so a right result can only come from reading the text itself.
        const quantum::CipherOutcome deciphered =
            quantum::decrypt(s, password, {cipher}, otherMode);
        QCOMPARE(deciphered.mode, mode);
        QCOMPARE(deciphered.lines, lines);

        reference::State r;
        // One reference state serves both directions, and its schedule comes first because
        // encipher and decipher take no password.
        reference::keySchedule(r, password, s.clock);
        QCOMPARE(reference::encipher(r, mode, line), cipher);
        QCOMPARE(reference::decipher(r, mode, cipher), line);
    }

    // The noise is no contract, but it is drawn as written: the same clock,
    // weights and running sums give the same digits as a literal reading.
    void noiseIsDrawnAsWritten_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<quantum::InstructionSet>("set");
        // Three instruction sets, two modes and two starting sums make twelve rows. The larger
        // start, 5000000000, is above 2^32 = 4294967296, so a sum kept in 32 bits would give other
        // digits.
        for (auto set : {quantum::InstructionSet::scalar, quantum::InstructionSet::avx2,
                         quantum::InstructionSet::avx512})
            for (auto [name, mode] :
                 {std::pair{"Electron", Mode::Electron}, {"Photon", Mode::Photon}})
                for (qint64 start : {qint64(71), qint64(5000000000)})
                    QTest::addRow("%s, %s%s", name, quantum::nameOf(set),
                                  start > 71 ? ", sums past 32 bits" : "")
                        << mode << start << set;
    }
    void noiseIsDrawnAsWritten()
    {
        QFETCH(Mode, mode);
        QFETCH(qint64, start);
        QFETCH(quantum::InstructionSet, set);
        // Comes before the set is selected, so a machine that lacks it skips the row and does not
        // run instructions it cannot execute.
        SKIP_WITHOUT_INSTRUCTION_SET(set);
        // A named object lives until the function returns; a temporary would be gone before the
        // first round.
        const quantum::UseInstructionSet use(set);
        std::mt19937 random(fixture::seed());
        for (int round = 0; round < 30; ++round) {
            // The second value runs from 0 to 29/30 and stays below 1. The clock returns this same
            // reading however often it is asked, and the reference is handed it directly.
            const quantum::Moment now{45000 + round * 37, round / 30.0};
            auto s = fixture::startedState();
            s.clock = [now] { return now; };
            const QString password =
                fixture::textFrom(random, 3 + round % 15, "abcdefghijklmnopqrstuvwxyz!?");
            const quantum::Key key = quantum::scheduleKey(password, s);
            // Set after the key is scheduled, so both sides start from exactly these values
            // whatever scheduling does to the state. With start 71, round 2 begins with 73 and
            // 215.
            s.byteSum = start + round;
            s.residueSum = start * 3 + round;
            // The reference draws its own noise weights from the same clock.
            reference::State r;
            reference::keySchedule(r, password, s.clock);
            r.byteSum = s.byteSum;
            r.residueSum = s.residueSum;

            QStringList lines;
            for (int i = 0; i < 5; ++i)
                lines << (mode == Mode::Photon
                              ? fixture::textFrom(random, 1 + int(random() % 60),
                                                  "0123456789abc\u00E9\u00FF")
                              : fixture::mixedText(random, 1 + int(random() % 60)));
            // All five lines go through one call, while the reference takes them one at a time.
            // They agree only if the library advances the sums line by line, even where it works
            // on several values at once.
            const QStringList noisy = quantum::encipherInMode(key, s, mode, lines, true).lines;
            for (int i = 0; i < lines.size(); ++i)
                QCOMPARE(noisy.at(i), reference::encipherWithNoise(r, mode, lines.at(i), now));
            // Equal lines alone would not show a sum that went wrong at the very end, and the next
            // text enciphered would start from it.
            QCOMPARE(s.byteSum, r.byteSum);
            QCOMPARE(s.residueSum, r.residueSum);
        }
    }
};

CIPHER_TEST_MAIN(TestKnownAnswers)
#include "test_known_answers.moc"
