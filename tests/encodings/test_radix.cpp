#include "alphabet_fixture.h"
#include "encodings/radix.h"

#include <QTest>

using quantum::WorkingState;

namespace {

using Conversion = QStringList (*)(WorkingState &, const QStringList &);

Conversion conversionNamed(const QString &name)
{
    if (name == "base64")
        return quantum::base64;
    if (name == "base256")
        return quantum::base256;
    if (name == "baseFF")
        return quantum::baseFF;
    return quantum::FFbase;
}

QString randomLine(QRandomGenerator &random, int maxLength, char16_t low, char16_t high)
{
    QString line(random.bounded(maxLength + 1), Qt::Uninitialized);
    for (QChar &c : line)
        c = QChar(char16_t(random.bounded(int(low), int(high) + 1)));
    return line;
}

} // namespace

class TestRadix : public QObject {
    Q_OBJECT

private slots:
    void oneLine_data()
    {
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected"); // null when the line is left as it is

        QTest::newRow("base64 one letter") << "base64"
                                           << "A"
                                           << "ABB";
        QTest::newRow("base64 Latin-1 letter") << "base64"
                                               << "é"
                                               << "ADp";
        QTest::newRow("base64 CJK ideograph") << "base64"
                                              << "世"
                                              << "E4W";
        QTest::newRow("base64 two letters") << "base64"
                                            << "Hi"
                                            << "ABIABp";
        QTest::newRow("base64 largest code unit") << "base64" << QString(QChar(0xFFFF)) << "P//";
        QTest::newRow("base64 surrogate pair")
            << "base64" << QString::fromUtf16(u"\U0001F600") << "Ng9N4A";
        QTest::newRow("base64 empty line") << "base64"
                                           << ""
                                           << "";

        QTest::newRow("base256 one letter") << "base256"
                                            << "ABB"
                                            << "A";
        QTest::newRow("base256 Latin-1 letter") << "base256"
                                                << "ADp"
                                                << "é";
        QTest::newRow("base256 CJK ideograph") << "base256"
                                               << "E4W"
                                               << "世";
        QTest::newRow("base256 two letters") << "base256"
                                             << "ABIABp"
                                             << "Hi";
        QTest::newRow("base256 fewer than three characters") << "base256"
                                                             << "AB"
                                                             << "";
        QTest::newRow("base256 trailing character ignored") << "base256"
                                                            << "ABBx"
                                                            << "A";
        QTest::newRow("base256 ignored comma still in range") << "base256"
                                                              << "ABB,"
                                                              << "A";
        QTest::newRow("base256 ignored brace out of range") << "base256"
                                                            << "ABB{" << QString();
        QTest::newRow("base256 ignored space out of range") << "base256"
                                                            << "ABB " << QString();
        QTest::newRow("base256 value above 65535") << "base256"
                                                   << "QAA" << QString();
        QTest::newRow("base256 comma inside a triple") << "base256"
                                                       << "AB,B" << QString();
        QTest::newRow("base256 zero value dropped") << "base256"
                                                    << "AAAABB"
                                                    << "A";
        QTest::newRow("base256 empty line") << "base256"
                                            << ""
                                            << "";

        QTest::newRow("baseFF two letters") << "baseFF"
                                            << "Hi"
                                            << "4869";
        QTest::newRow("baseFF Latin-1 letter") << "baseFF"
                                               << "é"
                                               << "E9";
        QTest::newRow("baseFF range ends") << "baseFF" << QString::fromUtf16(u" \u00FF") << "20FF";
        QTest::newRow("baseFF CJK ideograph") << "baseFF"
                                              << "世" << QString();
        QTest::newRow("baseFF tab") << "baseFF"
                                    << "a\tb" << QString();
        QTest::newRow("baseFF U+0100") << "baseFF" << QString::fromUtf16(u"a\u0100") << QString();
        QTest::newRow("baseFF empty line") << "baseFF"
                                           << ""
                                           << "";

        QTest::newRow("FFbase two letters") << "FFbase"
                                            << "4869"
                                            << "Hi";
        QTest::newRow("FFbase unpaired digit ignored") << "FFbase"
                                                       << "486"
                                                       << "H";
        QTest::newRow("FFbase g is no digit") << "FFbase"
                                              << "4g" << QString();
        QTest::newRow("FFbase lower case") << "FFbase"
                                           << "4f" << QString();
        QTest::newRow("FFbase colon") << "FFbase"
                                      << "4:" << QString();
        QTest::newRow("FFbase unpaired non-digit") << "FFbase"
                                                   << "48g" << QString();
        QTest::newRow("FFbase zero value dropped") << "FFbase"
                                                   << "4100"
                                                   << "A";
        QTest::newRow("FFbase Latin-1 letter") << "FFbase"
                                               << "E9"
                                               << "é";
        QTest::newRow("FFbase empty line") << "FFbase"
                                           << ""
                                           << "";
    }
    void oneLine()
    {
        QFETCH(QString, conversion);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        auto s = builtState();
        s->karsayg = s->karsayc = 99;

        const QStringList result = conversionNamed(conversion)(*s, {line});

        const bool converted = !expected.isNull();
        QCOMPARE(result, QStringList{converted ? expected : line});
        QCOMPARE(s->karsayg, line.size());
        QCOMPARE(s->karsayc, converted ? expected.size() : 0);
    }

    void countsAddUpOverTheLines()
    {
        auto s = builtState();
        const QStringList result = quantum::FFbase(*s, {"4869", "4g", "", "00", "41"});
        QCOMPARE(result, (QStringList{"Hi", "4g", "", "", "A"}));
        QCOMPARE(s->karsayg, 10);
        QCOMPARE(s->karsayc, 3);
        QCOMPARE(quantum::base64(*s, {}), QStringList{});
        QCOMPARE(s->karsayg, 0);
        QCOMPARE(s->karsayc, 0);
    }

    void baseFFIsUpperCaseBase16OfLatin1()
    {
        auto random = seededGenerator();
        auto s = builtState();
        for (int i = 0; i < 200; ++i) {
            const QString line = randomLine(random, 300, 0x20, 0xFF);
            const QStringList hex = quantum::baseFF(*s, {line});
            QCOMPARE(hex.first().toLatin1(), line.toLatin1().toHex().toUpper());
        }
    }

    void base256UndoesBase64()
    {
        auto random = seededGenerator();
        auto s = builtState();
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines.append(randomLine(random, 200, 0x0001, 0xFFFF)); // the memo holds no U+0000
        const QStringList encoded = quantum::base64(*s, lines);
        QCOMPARE(s->karsayc, 3 * s->karsayg);
        for (const QString &line : encoded)
            for (QChar c : line)
                QVERIFY(c.isLetterOrNumber() || c == '+' || c == '/');
        QCOMPARE(quantum::base256(*s, encoded), lines);
    }

    void FFbaseUndoesBaseFFOnAnyText()
    {
        auto random = seededGenerator();
        auto s = builtState();
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines.append(i % 3 ? randomLine(random, 200, 0x20, 0xFF)
                               : randomLine(random, 200, 0x0001, 0xFFFF));
        QCOMPARE(quantum::FFbase(*s, quantum::baseFF(*s, lines)), lines);
    }

    void linesOfAnyLengthConvert()
    {
        // Longer than any fixed line buffer of 4,194,305 entries would allow.
        auto s = builtState();
        const QString line(4'200'000, QChar(u'é'));
        const QStringList hex = quantum::baseFF(*s, {line});
        QCOMPARE(hex.first().size(), 2 * line.size());
        QCOMPARE(quantum::FFbase(*s, hex), QStringList{line});
        const QStringList triples = quantum::base64(*s, {line});
        QCOMPARE(triples.first().size(), 3 * line.size());
        QCOMPARE(quantum::base256(*s, triples), QStringList{line});
    }
};

QTEST_GUILESS_MAIN(TestRadix)
#include "test_radix.moc"
