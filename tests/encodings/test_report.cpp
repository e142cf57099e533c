/*
 * Checks the five-line block that reportLines makes from a text, a moment and a locale: its
 * layout, its line and character counts, and its date line in two languages. Moment and locale are
 * handed in as fixed values, so the expected strings do not depend on the clock or on the
 * machine's settings.
 */
#include "encodings/report.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

namespace {

const QDateTime fifthOfMarch(QDate(2024, 3, 5), QTime(14, 7));
const QLocale english(QLocale::English, QLocale::UnitedStates);

} // namespace

class TestReport : public QObject {
    Q_OBJECT

private slots:
    void emptyTextGetsFiveLines()
    {
        const QStringList block = quantum::reportLines({}, fifthOfMarch, english);
        QCOMPARE(block.size(), 5);
        QCOMPARE(block.at(0), QStringLiteral("      "));
        QVERIFY(!block.at(1).trimmed().isEmpty());
        QCOMPARE(block.at(2), QString(74, QChar(u'-')));
        QCOMPARE(block.at(3), QStringLiteral("5 March 2024 Tuesday, 14:07"));
        QCOMPARE(block.at(4), QStringLiteral("Line: 0 Number of characters: 0"));
    }

    void countsDescribeTheTextBeforeTheBlock()
    {
        const QStringList text{"ab", "cde"};
        QCOMPARE(quantum::reportLines(text, fifthOfMarch, english).last(),
                 QStringLiteral("Line: 2 Number of characters: 5"));

        // The block becomes part of the text for a second call: 2 lines and the 5 added ones make
        // 7, and the block's own characters count too, so they are summed here.
        const QStringList once = text + quantum::reportLines(text, fifthOfMarch, english);
        qsizetype characters = 0;
        for (const QString &line : once)
            characters += line.size();
        QCOMPARE(quantum::reportLines(once, fifthOfMarch, english).last(),
                 QStringLiteral("Line: 7 Number of characters: %1").arg(characters));
    }

    void countsCodeUnitsNotCharacters()
    {
        // U+1F600 takes two UTF-16 units and counts as 2; the null string after it still counts as
        // a line, with no characters.
        const QStringList text{QString::fromUtf16(u"\U0001F600"), QString()};
        QCOMPARE(quantum::reportLines(text, fifthOfMarch, english).last(),
                 QStringLiteral("Line: 2 Number of characters: 2"));
    }

    void dateLine_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English afternoon")
            << fifthOfMarch << english << "5 March 2024 Tuesday, 14:07";
        QTest::newRow("English, single-digit hour and minute")
            << QDateTime(QDate(2024, 1, 1), QTime(9, 5)) << english
            << "1 January 2024 Monday, 09:05";
        QTest::newRow("English, last minute of the year")
            << QDateTime(QDate(1999, 12, 31), QTime(23, 59)) << english
            << "31 December 1999 Friday, 23:59";
        // Only the month and weekday names follow the locale; the order of the parts, the comma
        // and the 24-hour time stay the same.
        QTest::newRow("German names") << fifthOfMarch << QLocale(QLocale::German, QLocale::Germany)
                                      << QString::fromUtf8("5 März 2024 Dienstag, 14:07");
    }
    void dateLine()
    {
        QFETCH(QDateTime, when);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(quantum::reportLines({"x"}, when, locale).at(3), expected);
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"
