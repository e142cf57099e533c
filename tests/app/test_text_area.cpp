#include "app/text_area.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestMemo : public QObject {
    Q_OBJECT

    static constexpr qint64 defaultUndoLimit = qint64(256) << 20;

private slots:
    void cleanup() { TextArea::setUndoHistoryLimit(defaultUndoLimit); }
    void linesComeBackUnchanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no-break space, tab, surrogate pair")
            << QStringList{QString::fromUtf16(u"a\u00A0b\tc \U0001F600 d")};
        QTest::newRow("line separator stays inside the line")
            << QStringList{QString::fromUtf16(u"x\u2028y"), QStringLiteral("z")};
        QTest::newRow("characters that would split a block")
            << QStringList{QString::fromUtf16(u"1\r2\n3\u20294\uFDD05\uFDD16"), QString()};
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
        TextArea memo;
        memo.setLines(lines);
        QCOMPARE(memo.lines(), lines);
        QCOMPARE(memo.lineCount(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(memo.line(i), lines.at(i));
    }

    void storingDropsNulAndNothingElse()
    {
        TextArea memo;
        memo.setLines({QString::fromUtf16(u"a\0b\u00A0", 4), QString(QChar(u'\0'))});
        QCOMPARE(memo.lines(), (QStringList{QString::fromUtf16(u"ab\u00A0"), QString()}));
        memo.setLine(0, QString::fromUtf16(u"\0x\0", 3));
        QCOMPARE(memo.line(0), QStringLiteral("x"));
    }

    void setLineReplacesOneLine()
    {
        TextArea memo;
        memo.setLines({"one", "two", "three"});
        memo.setLine(1, QString::fromUtf16(u"2\n2"));
        QCOMPARE(memo.lines(), (QStringList{"one", QString::fromUtf16(u"2\n2"), "three"}));
    }

    void appendLinesAddsAfterTheLastLine()
    {
        TextArea memo;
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
        TextArea memo;
        memo.setLines({QString()});
        QCOMPARE(memo.lineCount(), 1);
        QTest::keyClick(&memo, Qt::Key_A);
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QCOMPARE(memo.lineCount(), 0);
    }

    void setLinesIsOneUndoStep()
    {
        TextArea memo;
        memo.setLines({"first"});
        memo.forgetHistory();
        memo.setLines({"x", "y", "z"});
        memo.undo();
        QCOMPARE(memo.lines(), QStringList{"first"});
    }

    // Qt's word wrap takes time that grows with the square of a run without a
    // break opportunity, such as hexadecimal digits: hours for a line of a
    // million. A memo holding a line that long wraps it anywhere instead.
    void aLongLineIsWrappedAnywhere()
    {
        TextArea memo;
        const auto wrapsAnywhere = [&] {
            const bool anywhere = memo.wordWrapMode() == QTextOption::WrapAnywhere;
            const bool unshaped = memo.font().styleStrategy() == QFont::PreferNoShaping;
            return anywhere && unshaped ? 1 : !anywhere && !unshaped ? 0 : -1;
        };
        QCOMPARE(wrapsAnywhere(), 0);
        memo.setLines({"short", QString(10'001, u'A')});
        QCOMPARE(wrapsAnywhere(), 1);
        memo.setLines({"short", QString(10'000, u'A')});
        QCOMPARE(wrapsAnywhere(), 0);

        memo.moveCursor(QTextCursor::End);
        QTest::keyClick(&memo, Qt::Key_B); // typing makes the line too long
        QCOMPARE(wrapsAnywhere(), 1);
        memo.clearLines();
        QCOMPARE(wrapsAnywhere(), 0);
        memo.undo(); // the long line comes back
        QCOMPARE(memo.lines().last().size(), 10'001);
        QCOMPARE(wrapsAnywhere(), 1);

        memo.setLines({"short"});
        memo.insertText(QStringLiteral("x\n") + QString(20'000, u'7')); // a paste
        QCOMPARE(wrapsAnywhere(), 1);
    }

    // Qt keeps every replaced text in the document, undo or not, so the memo
    // bounds the history of its whole-text replacements. Each text here is
    // about 2.3 kB in the history's measure; its lines hold characters that the
    // document keeps escaped, so rebuilding the document must keep them.
    void undoKeepsWhatFitsItsLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("afterUndos"); // which text each undo leaves

        QTest::newRow("room for every step") << (qint64(1) << 30) << QStringList{"b", "a", ""};
        QTest::newRow("room for one step: older ones forgotten")
            << qint64(6'000) << QStringList{"b", "b"};
        QTest::newRow("a step beyond the limit cannot be undone")
            << qint64(3'000) << QStringList{"c", "c"};
    }
    void undoKeepsWhatFitsItsLimit()
    {
        QFETCH(qint64, limit);
        QFETCH(QStringList, afterUndos);
        const auto text = [](const QString &letter) {
            if (letter.isEmpty())
                return QStringList();
            return QStringList{letter.repeated(1'000) + QString::fromUtf16(u"\r\u2029"), letter};
        };
        TextArea::setUndoHistoryLimit(limit);
        TextArea memo;
        for (const QString letter : {"a", "b", "c"})
            memo.setLines(text(letter));
        QCOMPARE(memo.lines(), text("c"));
        for (const QString &expected : afterUndos) {
            memo.undo();
            QCOMPARE(memo.lines(), text(expected));
        }
    }

    // Changed means changed since the last mark, whether the history kept the
    // step, forgot older ones to make room for it, or could not keep it at all.
    void theTextIsChangedUntilMarkedAgain_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("undoable");
        QTest::newRow("room for every step") << (qint64(1) << 30) << true;
        QTest::newRow("room for one step: the older ones forgotten") << qint64(6'000) << true;
        QTest::newRow("a step beyond the limit") << qint64(3'000) << false;
    }
    void theTextIsChangedUntilMarkedAgain()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, undoable);
        const QStringList a{QString(1'000, u'a'), "a"};
        const QStringList b{QString(1'000, u'b'), "b"};
        TextArea::setUndoHistoryLimit(limit);
        TextArea memo;
        QVERIFY(!memo.isChanged());
        memo.setLines(a);
        QVERIFY(memo.isChanged());
        memo.markUnchanged();
        QVERIFY(!memo.isChanged());

        QCOMPARE(memo.canUndoReplacingWith(TextArea::prepare(b, memo.look())), undoable);
        memo.setLines(b);
        QVERIFY(memo.isChanged());
        memo.undo();
        QCOMPARE(memo.lines(), undoable ? a : b);
        QCOMPARE(memo.isChanged(), !undoable);
        memo.redo();
        QCOMPARE(memo.lines(), b);
        QVERIFY(memo.isChanged());

        memo.markUnchanged();
        memo.setLine(0, "typed"); // as typing or a command on one line
        QVERIFY(memo.isChanged());
    }

    void startingAfreshKeepsTheOneEmptyLine()
    {
        TextArea::setUndoHistoryLimit(0); // every replacement starts afresh
        TextArea memo;
        memo.setLines({QString()});
        QCOMPARE(memo.lines(), QStringList{QString()});
        memo.setLines({"x", QString(QChar(u'\u2029'))});
        QCOMPARE(memo.lines(), (QStringList{"x", QString(QChar(u'\u2029'))}));
        memo.clearLines();
        QCOMPARE(memo.lineCount(), 0);
        memo.undo();
        QCOMPARE(memo.lineCount(), 0);
    }

    void clipboardCopyKeepsTheExactText()
    {
        TextArea memo;
        const QStringList lines{QString::fromUtf16(u"a\u00A0b"), QString::fromUtf16(u"c\u2028d")};
        memo.setLines(lines);
        memo.selectAll();
        memo.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n'));
    }
};

QTEST_MAIN(TestMemo)
#include "test_text_area.moc"
