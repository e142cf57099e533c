/*
 * Stores lines in a Memo through setLines, setLine and appendLines and reads them back with lines,
 * line and lineCount. What counts is that characters which break lines elsewhere stay inside their
 * line, and that a memo with no line differs from one with a single empty line. The remaining
 * tests cover typed edits, undo and the clipboard, which must agree with the stored lines.
 */
#include "app/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestMemo : public QObject {
    Q_OBJECT

private slots:
    void linesComeBackUnchanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no-break space, tab, surrogate pair")
            << QStringList{QString::fromUtf16(u"a\u00A0b\tc \U0001F600 d")};
        QTest::newRow("line separator stays inside the line")
            << QStringList{QString::fromUtf16(u"x\u2028y"), QStringLiteral("z")};
        // Each escape takes four hexadecimal digits, so the digits 1 to 6 are plain text between
        // CR, LF, U+2029, U+FDD0 and U+FDD1. All of it is one line, and the empty string is the
        // second.
        QTest::newRow("characters that would split a block")
            << QStringList{QString::fromUtf16(u"1\r2\n3\u20294\uFDD05\uFDD16"), QString()};
        // These visible symbols must come back as themselves and not be taken for the breaks they
        // depict.
        QTest::newRow("stand-in characters on their own")
            << QStringList{QString::fromUtf16(u"\u240A\u240D\u00B6")};
        QTest::newRow("empty lines in the middle")
            << QStringList{QStringLiteral("a"), QString(), QString(), QStringLiteral("b")};
        QTest::newRow("one empty line") << QStringList{QString()};
        QTest::newRow("no line") << QStringList{};
    }
    void linesComeBackUnchanged()
    {
        QFETCH(QStringList, lines);
        Memo memo;
        memo.setLines(lines);
        QCOMPARE(memo.lines(), lines);
        QCOMPARE(memo.lineCount(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(memo.line(i), lines.at(i));
    }

    void storingDropsNulAndNothingElse()
    {
        Memo memo;
        // The length is given because fromUtf16 would otherwise stop at the NUL. The second line
        // loses its only character but remains as an empty line.
        memo.setLines({QString::fromUtf16(u"a\0b\u00A0", 4), QString(QChar(u'\0'))});
        QCOMPARE(memo.lines(), (QStringList{QString::fromUtf16(u"ab\u00A0"), QString()}));
        memo.setLine(0, QString::fromUtf16(u"\0x\0", 3));
        QCOMPARE(memo.line(0), QStringLiteral("x"));
    }

    void setLineReplacesOneLine()
    {
        Memo memo;
        memo.setLines({"one", "two", "three"});
        memo.setLine(1, QString::fromUtf16(u"2\n2"));
        QCOMPARE(memo.lines(), (QStringList{"one", QString::fromUtf16(u"2\n2"), "three"}));
    }

    void appendLinesAddsAfterTheLastLine()
    {
        Memo memo;
        // Appending to a memo without lines must not leave an empty line in front.
        memo.appendLines({"a", "b"});
        QCOMPARE(memo.lines(), (QStringList{"a", "b"}));
        memo.appendLines({QString()});
        QCOMPARE(memo.lines(), (QStringList{"a", "b", QString()}));
        memo.clearLines();
        QCOMPARE(memo.lineCount(), 0);
        memo.appendLines({QString()});
        QCOMPARE(memo.lines(), QStringList{QString()});
    }

    void aTypedEditThatEmptiesTheAreaLeavesNoLine()
    {
        Memo memo;
        memo.setLines({QString()});
        QCOMPARE(memo.lineCount(), 1);
        QTest::keyClick(&memo, Qt::Key_A);
        // The text is empty again, as it was before the key, yet the count is now 0 where setLines
        // had made it 1.
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QCOMPARE(memo.lineCount(), 0);
    }

    void setLinesIsOneUndoStep()
    {
        Memo memo;
        memo.setLines({"first"});
        // Leaves the next setLines alone in the history, so one undo must take back its three
        // lines together.
        memo.document()->clearUndoRedoStacks();
        memo.setLines({"x", "y", "z"});
        memo.undo();
        QCOMPARE(memo.lines(), QStringList{"first"});
    }

    void clipboardCopyKeepsTheExactText()
    {
        Memo memo;
        const QStringList lines{QString::fromUtf16(u"a\u00A0b"), QString::fromUtf16(u"c\u2028d")};
        memo.setLines(lines);
        memo.selectAll();
        memo.copy();
        // LF joins the lines, while U+2028 inside the second one stays as it is, so the two kinds
        // of break remain distinct.
        QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n'));
    }
};

QTEST_MAIN(TestMemo)
#include "test_memo.moc"
