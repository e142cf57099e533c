#include "app/text_area.h"
#include "text/line_arena.h"
#include "text_position_printing.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>
#include <QWheelEvent>

#include <random>

class TestMemo : public QObject {
    Q_OBJECT

    static constexpr qint64 defaultUndoLimit = qint64(256) << 20;

    static void command(TextLines &text, const QStringList &lines)
    {
        text.apply(LineSplice{0, text.lines(), lines, {}, {}, LineSplice::Kind::Command});
    }

    // The texts being packed are taken in.
    static void settle(TextLines &text)
    {
        QThreadPool::globalInstance()->waitForDone();
        QTRY_COMPARE(text.textsBeingPacked(), 0);
    }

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

    // A command's million lines are handed over, not copied, when none holds U+0000.
    void storingKeepsTheListItIsGiven()
    {
        const QStringList lines{"a", "b"};
        TextArea memo;
        memo.setLines(lines);
        QCOMPARE(memo.lines().constData(), lines.constData());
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

    // Keys edit the lines as they stand: line breaks join and split lines, a
    // surrogate pair is one step, typing replaces the selection.
    void keysEditTheLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TextPosition>("caret");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<TextPosition>("caretAfter");
        const TextPosition start{0, 0};
        QTest::newRow("Backspace joins a line to the one before")
            << QStringList{"ab", "cd"} << TextPosition{1, 0} << QStringList{"Backspace"}
            << QStringList{"abcd"} << TextPosition{0, 2};
        QTest::newRow("Delete at a line's end joins the next")
            << QStringList{"ab", "cd"} << TextPosition{0, 2} << QStringList{"Del"}
            << QStringList{"abcd"} << TextPosition{0, 2};
        QTest::newRow("Enter splits the line")
            << QStringList{"abcd"} << TextPosition{0, 2} << QStringList{"Return"}
            << QStringList{"ab", "cd"} << TextPosition{1, 0};
        QTest::newRow("a surrogate pair is one step")
            << QStringList{QString::fromUtf16(u"a😀b")} << TextPosition{0, 1}
            << QStringList{"Right", "Backspace"} << QStringList{"ab"} << TextPosition{0, 1};
        QTest::newRow("typing replaces the selection")
            << QStringList{"hello", "world"} << start << QStringList{"Shift+End", "X"}
            << QStringList{"x", "world"} << TextPosition{0, 1};
        QTest::newRow("a selection across lines is erased as one")
            << QStringList{"aaa", "aaa"} << TextPosition{0, 1} << QStringList{"Shift+Down", "Del"}
            << QStringList{"aaa"} << TextPosition{0, 1};
        QTest::newRow("Ctrl+Backspace erases the word before")
            << QStringList{"one two"} << TextPosition{0, 7} << QStringList{"Ctrl+Backspace"}
            << QStringList{"one "} << TextPosition{0, 4};
        QTest::newRow("Left at a line's start goes to the end of the one before")
            << QStringList{"ab", "cd"} << TextPosition{1, 0} << QStringList{"Left", "X"}
            << QStringList{"abx", "cd"} << TextPosition{0, 3};
        QTest::newRow("Home goes to the start of the row")
            << QStringList{"abc"} << TextPosition{0, 2} << QStringList{"Home", "X"}
            << QStringList{"xabc"} << TextPosition{0, 1};
        QTest::newRow("Ctrl+End goes to the end of the text")
            << QStringList{"ab", "cd"} << start << QStringList{"Ctrl+End", "X"}
            << QStringList{"ab", "cdx"} << TextPosition{1, 3};
        QTest::newRow("Backspace in an empty area changes nothing")
            << QStringList{} << start << QStringList{"Backspace"} << QStringList{} << start;
        QTest::newRow("typing into an empty area makes a line")
            << QStringList{} << start << QStringList{"X", "Return"} << QStringList{"x", ""}
            << TextPosition{1, 0};
    }
    void keysEditTheLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(TextPosition, caret);
        QFETCH(QStringList, keys);
        TextArea memo;
        memo.resize(300, 200);
        memo.setLines(lines);
        memo.setCaret(caret);
        for (const QString &key : keys)
            QTest::keySequence(&memo, QKeySequence(key));
        QTEST(memo.lines(), "expected");
        QTEST(memo.caret(), "caretAfter");
    }

    // A paste of many lines is split in one pass, CR LF and CR breaking lines as LF does.
    void aPasteOfManyLinesIsSplitOnce()
    {
        TextArea memo;
        memo.setLines({"before", "after"});
        memo.setCaret({0, 6});
        memo.insertText(QStringLiteral("x\n").repeated(200'000) + QStringLiteral("y\r\nz\r"));
        QCOMPARE(memo.lineCount(), 200'004);
        QCOMPARE(memo.line(0), QStringLiteral("beforex"));
        QCOMPARE(memo.line(200'000), QStringLiteral("y"));
        QCOMPARE(memo.line(200'001), QStringLiteral("z"));
        QCOMPARE(memo.line(200'002), QString());
        QCOMPARE(memo.line(200'003), QStringLiteral("after"));
        QCOMPARE(memo.caret(), (TextPosition{200'002, 0}));
        memo.undo();
        QCOMPARE(memo.lines(), (QStringList{"before", "after"}));
    }

    // Typed characters in a row are one undo step; a move of the caret starts another.
    void typingInARowIsOneUndoStep()
    {
        TextArea memo;
        memo.setLines({"ab"});
        memo.forgetHistory();
        memo.setCaret({0, 2});
        QTest::keyClicks(&memo, "cd");
        QTest::keyClick(&memo, Qt::Key_Left);
        QTest::keyClicks(&memo, "x");
        QCOMPARE(memo.lines(), QStringList{"abcxd"});
        memo.undo();
        QCOMPARE(memo.lines(), QStringList{"abcd"});
        QCOMPARE(memo.caret(), (TextPosition{0, 3}));
        memo.undo();
        QCOMPARE(memo.lines(), QStringList{"ab"});
        QVERIFY(!memo.isUndoAvailable());
        memo.redo();
        QCOMPARE(memo.lines(), QStringList{"abcd"});
    }

    // A command writes its lines many to a block of memory. The history keeps
    // the lines an edit took away apart from the block, and an edited line is
    // built anew: neither holds the block.
    void editsHoldNoBlockOfACommandsLines()
    {
        quantum::LineArena arena;
        QStringList written;
        for (int n = 0; n < 50; ++n) {
            std::fill_n(arena.start(20), 20, char16_t(u'a' + n % 26));
            written << arena.finish(20);
        }
        const auto holdsLittleMore = [](const QString &line) {
            return line.capacity() <= 2 * line.size() + 64;
        };
        QVERIFY(!holdsLittleMore(written[3]));
        TextArea memo;
        memo.setLines(written);
        written.clear();
        memo.setCaret({3, 20});
        QTest::keyClick(&memo, Qt::Key_Delete); // joins line 4 to line 3
        QTest::keyClicks(&memo, "x");
        QCOMPARE(memo.line(3), QString(20, u'd') + u'x' + QString(20, u'e'));
        QVERIFY(holdsLittleMore(memo.line(3)));
        memo.undo();
        memo.undo();
        QCOMPARE(memo.line(3), QString(20, u'd'));
        QVERIFY(holdsLittleMore(memo.line(3)));
        QVERIFY(holdsLittleMore(memo.line(4)));
    }

    // A click puts the caret where it points, Shift+click selects up to there,
    // a double click selects the word.
    void theMouseMovesTheCaretAndSelects()
    {
        TextArea memo;
        memo.resize(300, 200);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setLines({"first line", "second line"});
        const auto pointAt = [&](TextPosition p) {
            const QRect caret = memo.caretRect(p);
            return QPoint(caret.x(), caret.center().y());
        };
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, pointAt({1, 3}));
        QCOMPARE(memo.caret(), (TextPosition{1, 3}));
        QVERIFY(!memo.hasSelection());
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::ShiftModifier, pointAt({0, 2}));
        QCOMPARE(memo.selectedText(), QStringLiteral("rst line\nsec"));
        QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, pointAt({0, 8}));
        QCOMPARE(memo.selectedText(), QStringLiteral("line"));
    }

    // The wheel scrolls by rows, a touchpad's parts of a notch adding up; the
    // caret's moves bring it into view.
    void scrollingFollowsTheWheelAndTheCaret()
    {
        TextArea memo;
        memo.resize(300, 200);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QString::number(i);
        memo.setLines(lines);
        const auto wheel = [&](int delta) {
            const QPointF at(10, 10);
            QWheelEvent turn(at, memo.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(memo.viewport(), &turn);
        };
        const auto topLine = [&] { return memo.positionAtPoint(QPointF(10, 1)).line; };
        QCOMPARE(topLine(), 0);
        wheel(-60);
        wheel(-60);
        QCOMPARE(topLine(), QApplication::wheelScrollLines());
        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(memo.caretRect(memo.caret()).isValid());
        QVERIFY(topLine() > 150);
        QCOMPARE(memo.verticalScrollBar()->value(), topLine());
        QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(topLine(), 0);
    }

    // Qt's word wrap takes time that grows with the square of a run without a
    // break opportunity, such as hexadecimal digits: hours for a line of a
    // million. The text area lays out a long line in pieces of a few thousand
    // characters, and only those in view; every place in it stays reachable.
    void aLongLineIsShownInPieces()
    {
        TextArea memo;
        memo.resize(400, 300);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setLines({"short", QString(3'000'000, u'7')});
        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(memo.caret(), (TextPosition{1, 3'000'000}));
        QVERIFY(memo.caretRect(memo.caret()).isValid()); // brought into view
        QTest::keyClick(&memo, Qt::Key_B);
        QCOMPARE(memo.line(1).size(), 3'000'001);
        QVERIFY(memo.line(1).endsWith(u'b'));

        // Pieces end after a space near their nominal end, never inside a
        // surrogate pair; a walk through the line meets every character.
        QString words = QStringLiteral("word ").repeated(1'000);
        words.insert(4'095, QString::fromUtf16(u"😀"));
        memo.setLines({words});
        memo.setCaret({0, 0});
        qsizetype steps = 0;
        for (TextPosition last{-1, 0}; memo.caret() != last;) {
            last = memo.caret();
            QTest::keyClick(&memo, Qt::Key_Right);
            if (memo.caret() != last) {
                QVERIFY(memo.caret().column > last.column);
                ++steps;
            }
        }
        QCOMPARE(steps, words.size() - 1); // the pair is one step
        // Down walks row by row to the last one.
        memo.setCaret({0, 0});
        for (TextPosition last{-1, 0}; memo.caret() != last;) {
            last = memo.caret();
            QTest::keyClick(&memo, Qt::Key_Down);
            QVERIFY(memo.caret() == last || memo.caret().column > last.column);
        }
        QTest::keyClick(&memo, Qt::Key_End);
        QCOMPARE(memo.caret(), (TextPosition{0, words.size()}));

        // A line typed past the length of a piece is shown in pieces from then on.
        memo.setLines({"short", QString(2'048, u'x')});
        memo.setCaret({1, 2'048});
        QTest::keyClick(&memo, Qt::Key_Y);
        QVERIFY(memo.caretRect(memo.caret()).isValid());
        memo.setCaret({1, 0});
        for (TextPosition last{-1, 0}; memo.caret() != last;) {
            last = memo.caret();
            QTest::keyClick(&memo, Qt::Key_Down);
        }
        QTest::keyClick(&memo, Qt::Key_End);
        QCOMPARE(memo.caret(), (TextPosition{1, 2'049}));
    }

    // The history of whole-text replacements is bounded. Each text here is
    // about 2.1 kB in the history's measure, so a step of two texts about 4.3 kB;
    // its lines hold characters that break lines elsewhere.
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

        QCOMPARE(memo.canUndoReplacingWith(b), undoable);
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

    // Steps the history lets go of are freed, large ones on another thread.
    void forgottenStepsAreFreed()
    {
        const QStringList large{QString(1'000'000, u'a')};
        TextArea memo;
        memo.setLines(large);
        memo.setLines({"b"});
        QVERIFY(!large.isDetached()); // held by the history
        memo.forgetHistory();
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(large.isDetached());
    }

    // A text out of sight is kept packed, compressed, when that saves memory,
    // and comes back exactly: Latin-1 or not, short lines or long. Few lines,
    // characters that hardly compress and lines shared with the text on show
    // are not worth it. A text back on show is held once, as the lines on show.
    void hiddenTextsComeBackExactly_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("beforePacks");
        QTest::addColumn<bool>("afterPacks");
        const QStringList odd{"", QString::fromUtf16(u"a\u00A0b\u2028c"),
                              QString::fromUtf16(u"\U0001F600\t"), "x"};
        const QStringList latin1Odd{"", QString::fromUtf16(u"a\u00A0b\u00FF"),
                                    QString::fromUtf16(u"\u0080\u0001\t"), "x"};
        const auto linesAfter = [](const QStringList &first, qsizetype count, qsizetype length,
                                   QChar letter) {
            QStringList made = first;
            while (made.size() < count)
                made << QString(made.size() % length, letter);
            return made;
        };
        const auto lines = [&](qsizetype count, qsizetype length, QChar letter) {
            return linesAfter(odd, count, length, letter);
        };
        const auto latin1Lines = [&](qsizetype count, qsizetype length, QChar letter) {
            return linesAfter(latin1Odd, count, length, letter);
        };
        const QStringList shortLines = lines(3000, 20, u'p');
        QStringList mostlyKept = shortLines;
        for (qsizetype i = 0; i < mostlyKept.size(); i += 10)
            mostlyKept[i] = "changed";
        QTest::newRow("short lines") << shortLines << lines(3000, 20, u'q') << true << true;
        QTest::newRow("long lines")
            << lines(3000, 90, u'p') << lines(3000, 90, u'q') << true << true;
        QTest::newRow("few lines")
            << lines(500, 20, u'p') << lines(500, 20, u'q') << false << false;
        QTest::newRow("lines the command kept") << shortLines << mostlyKept << false << false;
        QTest::newRow("long Latin-1 lines")
            << latin1Lines(3000, 90, u'\u00E9') << latin1Lines(3000, 90, u'q') << true << true;
        QTest::newRow("one long Latin-1 line")
            << QStringList{QString(100'000, u'\u00FF')} << QStringList{QString(70'000, u'z')}
            << true << true;
        QTest::newRow("few short Latin-1 lines")
            << latin1Lines(500, 20, u'p') << latin1Lines(500, 20, u'q') << false << false;
        QStringList lastBeyond = latin1Lines(3000, 20, u'q');
        lastBeyond.last() += QChar(u'\u0100');
        QTest::newRow("short lines, the last beyond Latin-1")
            << latin1Lines(3000, 20, u'p') << lastBeyond << true << true;
        QStringList longLastBeyond = latin1Lines(3000, 90, u'q');
        longLastBeyond.last() += QChar(u'\u0100');
        QTest::newRow("long lines, the last beyond Latin-1")
            << latin1Lines(3000, 90, u'p') << longLastBeyond << true << true;
        // Some 900 thousand characters: several chunks, one not Latin-1.
        QStringList chunks = latin1Lines(20'000, 90, u'p');
        chunks[10'000] += QChar(u'\u20AC');
        QTest::newRow("several chunks, one beyond Latin-1")
            << chunks << latin1Lines(20'000, 90, u'q') << true << true;
        QTest::newRow("a line longer than a chunk, then a short one")
            << QStringList{QString(300'000, u'\u4E16'), "tail"} << latin1Lines(3000, 90, u'q')
            << true << true;
        std::mt19937 random(5);
        std::uniform_int_distribution<int> cjk(0x4E00, 0x9FFF);
        QStringList noise;
        for (int i = 0; i < 3000; ++i) {
            QString line(300, Qt::Uninitialized);
            for (QChar &c : line)
                c = QChar(char16_t(cjk(random)));
            noise << line;
        }
        QTest::newRow("characters that hardly compress") << noise << shortLines << false << true;
    }

    void hiddenTextsComeBackExactly()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, beforePacks);
        QFETCH(bool, afterPacks);
        TextLines text;
        command(text, before);
        text.forgetHistory();
        command(text, after);
        settle(text);
        QCOMPARE(text.packedTexts(), qsizetype(beforePacks));
        QVERIFY(text.undo());
        QCOMPARE(text.lines(), before);
        settle(text);
        QCOMPARE(text.packedTexts(), qsizetype(afterPacks));
        QVERIFY(text.redo());
        QCOMPARE(text.lines(), after);
        settle(text);
        QCOMPARE(text.packedTexts(), qsizetype(beforePacks));
        QVERIFY(text.undo());
        QCOMPARE(text.lines(), before);
    }

    // Steps taken while a text is being packed, or a history forgotten then,
    // leave every text as it was.
    void stepsWhilePackingKeepTheTexts()
    {
        QStringList before, after;
        for (int i = 0; i < 2000; ++i) {
            before << QString::number(i);
            after << QString::number(-i);
        }
        TextLines text;
        command(text, before);
        command(text, after);
        QVERIFY(text.undo()); // the text being packed is on show again
        QCOMPARE(text.lines(), before);
        settle(text);
        QVERIFY(text.redo());
        QCOMPARE(text.lines(), after);
        QVERIFY(text.undo());
        QCOMPARE(text.lines(), before);
        QVERIFY(text.undo());
        QCOMPARE(text.lines(), QStringList());
        QVERIFY(text.redo());
        QCOMPARE(text.lines(), before);
        command(text, after);
        text.forgetHistory();
        settle(text);
        QCOMPARE(text.packedTexts(), 0);
        QCOMPARE(text.lines(), after);
    }

    // Each text that a later command replaced is packed, and every step still
    // goes back and forth exactly.
    void textsReplacedInTurnArePacked()
    {
        QStringList texts[3];
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2000; ++i)
                texts[k] << QString::number(i * 3 + k);
        TextLines text;
        for (const QStringList &lines : texts)
            command(text, lines);
        settle(text);
        QCOMPARE(text.packedTexts(), 2); // the first two texts
        for (int k = 1; k >= 0; --k) {
            QVERIFY(text.undo());
            QCOMPARE(text.lines(), texts[k]);
        }
        for (int k = 1; k < 3; ++k) {
            QVERIFY(text.redo());
            QCOMPARE(text.lines(), texts[k]);
        }
    }

    // What the history holds: the text a command replaced, as a list until it
    // is packed and then at its compressed size; the text on show not at all.
    void heldBytesCountTheTextsOutOfSight()
    {
        QStringList before, after;
        for (int i = 0; i < 3000; ++i) {
            before << QStringLiteral("line %1 of the text before").arg(i);
            after << QStringLiteral("line %1 of the text after").arg(i);
        }
        const qint64 beforeBytes = TextLines::stepBytes({0, before, {}, {}, {}, {}});
        const qint64 afterBytes = TextLines::stepBytes({0, after, {}, {}, {}, {}});
        TextLines text;
        QCOMPARE(text.heldBytes(), 0);
        command(text, before);
        QCOMPARE(text.heldBytes(), 0); // nothing before it, and it is on show
        command(text, after);
        QCOMPARE(text.heldBytes(), beforeBytes);
        settle(text);
        QCOMPARE_GT(text.heldBytes(), 0);
        QCOMPARE_LT(text.heldBytes(), beforeBytes / 4);
        QVERIFY(text.undo());
        QCOMPARE(text.heldBytes(), afterBytes);
        text.forgetHistory();
        QCOMPARE(text.heldBytes(), 0);
    }

    // The text on show after a whole-text step, its undo or its redo is held by
    // no step of the history: an edit after it copies no list of lines.
    void theHistoryHoldsNoCopyOfTheTextOnShow()
    {
        const auto linesOf = [](QChar letter) {
            QStringList lines;
            for (int i = 0; i < 3; ++i)
                lines << QString(i + 1, letter);
            return lines;
        };
        TextLines text;
        command(text, linesOf(u'a'));
        command(text, linesOf(u'b'));
        settle(text);
        QVERIFY(text.lines().isDetached());
        QVERIFY(text.undo());
        settle(text);
        QCOMPARE(text.lines(), linesOf(u'a'));
        QVERIFY(text.lines().isDetached());
        QVERIFY(text.redo());
        settle(text);
        QCOMPARE(text.lines(), linesOf(u'b'));
        QVERIFY(text.lines().isDetached());
        text.apply(insertion(text.lines(), {1, 0}, {1, 0}, "x"));
        QCOMPARE(text.lines(), QStringList({"b", "xbb", "bbb"}));
        QVERIFY(text.undo());
        QCOMPARE(text.lines(), linesOf(u'b'));
        QVERIFY(text.undo());
        QCOMPARE(text.lines(), linesOf(u'a'));
        QVERIFY(text.redo());
        QVERIFY(text.redo());
        QCOMPARE(text.lines(), QStringList({"b", "xbb", "bbb"}));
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
