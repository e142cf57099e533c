#include "cipher/mode_detection.h"

#include <QTest>

using quantum::CipherMode;

Q_DECLARE_METATYPE(std::optional<CipherMode>)

class TestModeDetection : public QObject {
    Q_OBJECT

private slots:
    void detectCipherMode_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<std::optional<CipherMode>>("mode");
        const std::optional<CipherMode> none;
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
        QTest::newRow("decimal digits only")
            << QStringList{"12345"} << std::optional{CipherMode::Photon};
        QTest::newRow("mixed above and below 256") << QStringList{"a\u0416"} << none;
        QTest::newRow("a line of 48..70 among text") << QStringList{"ABC", "abc"} << none;
        QTest::newRow("hexadecimal with a colon") << QStringList{"AB:"} << none;
        QTest::newRow("two colons and a letter") << QStringList{"::", "x"} << none;
        QTest::newRow("lower-case hexadecimal")
            << QStringList{"0a1b"} << std::optional{CipherMode::Electron};
        QTest::newRow("hexadecimal line beside a unit above 255")
            << QStringList{"\u0416", "0F"} << none;
    }
    void detectCipherMode()
    {
        QFETCH(QStringList, lines);
        QFETCH(std::optional<CipherMode>, mode);
        QCOMPARE(quantum::detectCipherMode(lines), mode);
    }
};

QTEST_GUILESS_MAIN(TestModeDetection)
#include "test_mode_detection.moc"
