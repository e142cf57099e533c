#include "text/line_arena.h"

#include <QTest>

#include <memory>

using quantum::LineArena;

namespace {

// A line of `units` code units that says which line it is.
QString lineNumbered(int number, qsizetype units)
{
    QString line(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        line[i] = QChar(char16_t(0x100 + (number * 7 + i) % 0xD000));
    return line;
}

QStringList writtenByArena(const QList<qsizetype> &lengths)
{
    auto arena = std::make_unique<LineArena>();
    QStringList lines;
    for (int n = 0; n < lengths.size(); ++n) {
        const QString line = lineNumbered(n, lengths[n]);
        // Room for more than is written, as a decipherer asks for.
        char16_t *at = arena->start(lengths[n] + 5);
        std::copy_n(reinterpret_cast<const char16_t *>(line.constData()), line.size(), at);
        lines << arena->finish(line.size());
    }
    return lines; // the arena is gone; the lines hold their blocks
}

} // namespace

class TestLineArena : public QObject {
    Q_OBJECT

private slots:
    void linesComeBackExactly_data()
    {
        QTest::addColumn<QList<qsizetype>>("lengths");
        QTest::newRow("short lines over several blocks") << QList<qsizetype>(200, 500);
        QTest::newRow("empty lines") << QList<qsizetype>{0, 3, 0, 0, 1};
        QTest::newRow("lines filling blocks") << QList<qsizetype>{506, 1018, 1, 2042, 3};
        QTest::newRow("longer than a block between short ones")
            << QList<qsizetype>{10, 100'000, 10, 40'000, 33 * 1024, 7};
    }

    void linesComeBackExactly()
    {
        QFETCH(QList<qsizetype>, lengths);
        const QStringList lines = writtenByArena(lengths);
        QCOMPARE(lines.size(), lengths.size());
        for (int n = 0; n < lines.size(); ++n) {
            QCOMPARE(lines[n], lineNumbered(n, lengths[n]));
            QCOMPARE(lines[n].utf16()[lines[n].size()], u'\0');
        }
    }

    // A line started and not finished, as when a line cannot be deciphered,
    // leaves no trace.
    void anUnfinishedLineIsForgotten()
    {
        LineArena arena;
        std::fill_n(arena.start(50'000), 50'000, u'x');
        std::fill_n(arena.start(10), 10, u'y');
        std::fill_n(arena.start(4), 3, u'a');
        const QString a = arena.finish(3);
        std::fill_n(arena.start(9), 2, u'b');
        QCOMPARE(a, QStringLiteral("aaa"));
        QCOMPARE(arena.finish(2), QStringLiteral("bb"));
    }

    // Lines share their block: changing one, or a copy of one, changes no other.
    void changingALineLeavesTheOthersAlone()
    {
        const QList<qsizetype> lengths(50, 40);
        QStringList lines = writtenByArena(lengths);
        lines[3].append(QStringLiteral("longer"));
        lines[4][0] = u'z';
        lines[5].prepend(u'p');
        lines[6].truncate(2);
        QString copy = lines[7];
        copy += QString(100, u'c');
        lines[8].resize(300, u'r');
        lines.removeAt(9);
        for (int n : {0, 1, 2, 10, 20, 48})
            QCOMPARE(lines[n], lineNumbered(n >= 9 ? n + 1 : n, 40));
        QCOMPARE(lines[3], lineNumbered(3, 40) + QStringLiteral("longer"));
        QCOMPARE(lines[4], u'z' + lineNumbered(4, 40).mid(1));
        QCOMPARE(lines[5], u'p' + lineNumbered(5, 40));
        QCOMPARE(lines[6], lineNumbered(6, 2));
        QCOMPARE(lines[7], lineNumbered(7, 40));
        QCOMPARE(copy, lineNumbered(7, 40) + QString(100, u'c'));
        QCOMPARE(lines[8], lineNumbered(8, 40) + QString(260, u'r'));
    }

    // Once the arena and the other lines of its block are gone, a line holds
    // its block alone, and Qt changes it in place instead of copying it: for
    // a block left behind and for the last one, with more lines than the
    // arena counts at once.
    void aLineAloneInItsBlockIsItsOwn()
    {
        QString early;
        QString late;
        {
            LineArena arena;
            for (int n = 0; n < 3000; ++n) {
                *arena.start(1) = u'x';
                const QString line = arena.finish(1);
                if (n == 300)
                    early = line;
                else if (n == 2900)
                    late = line;
            }
        }
        QVERIFY(early.isDetached());
        QVERIFY(late.isDetached());
        QCOMPARE(early + late, QStringLiteral("xx"));
    }

    void aLineApartHoldsOnlyItsOwn()
    {
        const QStringList lines = writtenByArena(QList<qsizetype>(10, 100));
        const QString apart = quantum::lineApart(lines[4]);
        QCOMPARE(apart, lines[4]);
        QVERIFY(!apart.isSharedWith(lines[4]));
        QVERIFY(apart.capacity() < 200);
        QCOMPARE(apart.utf16()[100], u'\0');

        QString grown = QStringLiteral("abc");
        for (int i = 0; i < 1000; ++i)
            grown += u'd';
        QVERIFY(quantum::lineApart(grown).isSharedWith(grown));
        const QString alone = lineNumbered(1, 5000);
        QVERIFY(quantum::lineApart(alone).isSharedWith(alone));
    }
};

QTEST_GUILESS_MAIN(TestLineArena)
#include "test_line_arena.moc"
