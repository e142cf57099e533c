/*
 * Checks which cipher mode is read from a list of lines, or that none is. The data slot builds a
 * table of lines and the expected mode, and Qt Test runs the test slot once for each row, matching
 * the two by the _data suffix. The table goes from tiny hand-written cases to range edges inside
 * long lines, then to tens of thousands of lines, and ends with blanks around and inside a line.
 */
#include "cipher_fixture.h"

#include "cipher/mode_detection.h"

#include <QTest>

using quantum::CipherMode;

// Lets QVariant hold the optional, which a column of the table and QFETCH need; it has to stand at
// global scope, before its first use.
Q_DECLARE_METATYPE(std::optional<CipherMode>)

class TestModeDetection : public QObject {
    Q_OBJECT

private slots:
    void detectCipherMode_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<std::optional<CipherMode>>("mode");
        // Typed in full because a cell must have exactly the type of its column; std::nullopt
        // would be a different type.
        const std::optional<CipherMode> none;
        // With nothing to judge by, the answer is Electron, not an empty optional.
        QTest::newRow("no line at all") << QStringList{} << std::optional{CipherMode::Electron};
        QTest::newRow("one empty line") << QStringList{""} << std::optional{CipherMode::Electron};
        QTest::newRow("plain ASCII text")
            << QStringList{"Hello, world", "x"} << std::optional{CipherMode::Electron};
        QTest::newRow("Base64 digits")
            << QStringList{"2ANAkALEIARAHE+/"} << std::optional{CipherMode::Electron};
        QTest::newRow("Latin-1 with controls")
            << QStringList{"caf\u00E9\t\u00FF"} << std::optional{CipherMode::Electron};
        QTest::newRow("every unit above 255")
            << QStringList{"\u0416\u4E00", "\uFFFD"} << std::optional{CipherMode::Proton};
        QTest::newRow("two colons") << QStringList{"::"} << std::optional{CipherMode::Proton};
        QTest::newRow("upper-case hexadecimal")
            << QStringList{"01AF", "", "99"} << std::optional{CipherMode::Photon};
        // These are Base64 digits as well, so Photon has to win over Electron here.
        QTest::newRow("decimal digits only")
            << QStringList{"12345"} << std::optional{CipherMode::Photon};
        QTest::newRow("mixed above and below 256") << QStringList{"a\u0416"} << none;
        QTest::newRow("a line of 48..70 among text") << QStringList{"ABC", "abc"} << none;
        // The colon lies in 48..70 but is no hexadecimal digit: the line is too narrow for
        // Electron, yet not Photon either.
        QTest::newRow("hexadecimal with a colon") << QStringList{"AB:"} << none;
        QTest::newRow("two colons and a letter") << QStringList{"::", "x"} << none;
        QTest::newRow("lower-case hexadecimal")
            << QStringList{"0a1b"} << std::optional{CipherMode::Electron};
        QTest::newRow("hexadecimal line beside a unit above 255")
            << QStringList{"\u0416", "0F"} << none;
        // Lines long enough for the vector counts, one unit of each edge of
        // the ranges placed among hexadecimal digits, inside and after the
        // whole vectors, beside a line of digits (which rules Electron out).
        const QString digits = QString("0123456789ABCDEF").repeated(6);
        const std::pair<char16_t, std::optional<CipherMode>> edges[] = {{u'/', none},
                                                                        {u'0', CipherMode::Photon},
                                                                        {u'9', CipherMode::Photon},
                                                                        {u':', none},
                                                                        {u'@', none},
                                                                        {u'A', CipherMode::Photon},
                                                                        {u'F', CipherMode::Photon},
                                                                        {u'G', none},
                                                                        {0x00FF, none},
                                                                        {0x0100, none}};
        // Ten edges at three places give 30 rows; 95 is the last index of the 6 * 16 = 96 units.
        for (const auto &[unit, expected] : edges)
            for (int at : {5, 40, 95}) {
                QString line = digits;
                // Writing through the index detaches the copy, so digits stays whole for the next
                // row.
                line[at] = QChar(unit);
                QTest::addRow("long line, U+%04X at %d", unit, at)
                    << QStringList{digits, line} << expected;
            }
        QTest::newRow("long lines above 255")
            << QStringList{QString(100, QChar(u'\u4E00')), QString(33, QChar(u'\uFFFD'))}
            << std::optional{CipherMode::Proton};
        // Counts that go on over many lines, past where the vector counts are
        // added up, with lines that end inside a vector and at its end.
        QStringList many;
        // Lines of 40 and 64 units in turn, 15000 of each, make 1560000 units in all.
        for (int i = 0; i < 30000; ++i)
            many << digits.left(i % 2 == 0 ? 40 : 64);
        QTest::newRow("many hexadecimal lines") << many << std::optional{CipherMode::Photon};
        QStringList colon = many;
        // The last index, 29999, is odd, so this line has 64 units and 39 is inside it. The write
        // detaches colon from many, whose row keeps its own lines.
        colon.last()[39] = u':';
        QTest::newRow("many hexadecimal lines, the last with a colon") << colon << none;
        QStringList above255;
        // Lengths run 31, 32, 33 and round again, one short of 32 units, exactly 32 and one past.
        for (int i = 0; i < 30000; ++i)
            above255 << QString(i % 3 + 31, QChar(u'\u4E00'));
        QTest::newRow("many lines above 255") << above255 << std::optional{CipherMode::Proton};
        QTest::newRow("hexadecimal with blanks around")
            << QStringList{" 01AF\t", "\u00A099 \u00A0"} << std::optional{CipherMode::Photon};
        // The tab alone is a unit below 256; it must count as a blank line, or the answer would be
        // none.
        QTest::newRow("units above 255 with blanks around and a blank line")
            << QStringList{"\u00A0\u0416\u4E00 ", "\t"} << std::optional{CipherMode::Proton};
        QTest::newRow("a space inside hexadecimal")
            << QStringList{"01 AF"} << std::optional{CipherMode::Electron};
        // U+2003 is above 255 and is not stripped, so the line mixes both sides of 256.
        QTest::newRow("an em space is no blank around it") << QStringList{"01AF\u2003"} << none;
    }
    void detectCipherMode()
    {
        QFETCH(QStringList, lines);
        QFETCH(std::optional<CipherMode>, mode);
        // Two optionals are equal when both are empty or both hold the same mode, so a row with
        // none fails if any mode is returned.
        QCOMPARE(quantum::detectCipherMode(lines), mode);
    }
};

CIPHER_TEST_MAIN(TestModeDetection)
#include "test_mode_detection.moc"
