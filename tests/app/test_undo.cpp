/*
 * Drives a real main window with simulated keys and clicks, and checks that each command makes
 * exactly one undo step. A test sets a starting text with no history, runs commands through the
 * buttons, then walks back and forth with undo and redo, comparing the lines at each stop. Every
 * test and data row gets a new window, while the temporary folder and the clipboard carry over
 * between them. Messages shown during a test are collected, and a single one fails it at cleanup.
 */
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/text_area.h"
#include "files/text_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Data rows carry these as int and the tests cast them back, so the enum needs no metatype
// declaration.
enum Command { Encrypt, Paste, Clear, Encode, Open };

// Redo has two keys; each test row names the one it presses.
struct RedoKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const RedoKey ctrlShiftZ{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier};
const RedoKey ctrlY{Qt::Key_Y, Qt::ControlModifier};

// Holds what a careless undo could lose: no-break spaces, an empty line, a tab, right-to-left text
// and a character that takes two UTF-16 code units.
const QStringList manyScripts{
    QString::fromUtf16(u"Caf\u00E9 \u00FCber \u00A0na\u00EFve"),
    QString(),
    QString::fromUtf16(u"\u041F\u0440\u0438\u0432\u0435\u0442 \u4E16\u754C \U0001F600"),
    QString::fromUtf16(u"tab\there \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627"),
};
// Photon enciphers Latin-1 text only.
const QStringList latin1{QString::fromUtf16(u"Caf\u00E9 \u00FCber"), QString(), "tab\there"};

} // namespace

// Lets addColumn and QFETCH hold a RedoKey in a QVariant. It has to stand at global scope, before
// the first use in the class.
Q_DECLARE_METATYPE(RedoKey)

// One Ctrl+Z in the text takes back a whole command, and redo brings it back;
// typing keeps its own undo steps, apart from the commands'.
class TestUndo : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // Null except between init() and cleanup(); form() dereferences it without a check.
    std::unique_ptr<MainWindow> m_form;
    // Filled by the handler set in initTestCase(), emptied before each test and required to be
    // empty after it.
    QStringList m_messages;

    MainWindow &form() { return *m_form; }
    QStringList text() { return form().textArea->lines(); }

    // A command's click or a box may hold the focus by now, so the text takes it back before the
    // key is sent.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        form().textArea->setFocus();
        QTest::keyClick(form().textArea, key, modifiers);
    }
    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo(const RedoKey &key) { press(key.key, key.modifiers); }

    // Types at the end of the text, as a person who clicked there would.
    void typeAtEnd(const QString &typed)
    {
        // Ctrl+End puts the caret after the last character, wherever the previous command left it.
        press(Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form().textArea, typed);
    }

    // The history is dropped after the lines are set, so undo cannot go back past the starting
    // text. Marking comes last, so the text counts as unchanged from here.
    void startWith(const QStringList &lines)
    {
        form().textArea->setLines(lines);
        form().textArea->forgetHistory();
        form().textArea->markUnchanged();
    }

    // A true result from writeTextFile means failure, hence the negation.
    void save(const QString &name, const QStringList &lines)
    {
        QVERIFY(!quantum::writeTextFile(name, lines));
    }

    // Clicks the same widgets a user would. Open needs a file named "letter" saved beforehand, and
    // Paste needs the clipboard filled; Encrypt brings its own password.
    void run(Command command)
    {
        switch (command) {
        case Encrypt:
            form().passwordBox->setText("correct horse");
            QTest::mouseClick(form().encryptButton, Qt::LeftButton);
            break;
        case Paste:
            QTest::mouseClick(form().pasteButton, Qt::LeftButton);
            break;
        case Clear:
            QTest::mouseClick(form().clearButton, Qt::LeftButton);
            break;
        case Encode:
            QTest::mouseClick(form().upperStrip, Qt::LeftButton);
            break;
        case Open:
            form().fileNameBox->setText("letter");
            QTest::mouseClick(form().openButton, Qt::LeftButton);
            break;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        quantum::setTextFolder(m_folder.path());
        MessageBox::setHandler([this](const QString &message) { m_messages.append(message); });
    }

    // The handler captures this object, so it is taken off before the object goes away.
    void cleanupTestCase()
    {
        MessageBox::setHandler({});
        quantum::setTextFolder(QString());
    }

    void init()
    {
        m_messages.clear();
        m_form = std::make_unique<MainWindow>();
        form().show();
        // Focus and key handling depend on an active window, so the test waits for activation
        // before pressing anything.
        QApplication::setActiveWindow(&form());
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // No test sets this box, so all of them rely on the window starting with it checked.
        QVERIFY(form().quantumBox->isChecked());
    }

    void cleanup()
    {
        // The window goes first: a message shown while it closes is still counted, and a failed
        // comparison cannot leave it alive.
        m_form.reset();
        QCOMPARE(m_messages, QStringList());
    }

    void encryptAndDencryptAreOneStepEach_data()
    {
        // Qt Test builds the rows before init() makes a window, so a row names its button by
        // pointer to member, and the test applies that to the current form.
        QTest::addColumn<QRadioButton * MainWindow::*>("mode");
        QTest::addColumn<QStringList>("plain");
        QTest::addColumn<RedoKey>("redoKey");
        QTest::newRow("Proton, Ctrl+Shift+Z")
            << &MainWindow::protonButton << manyScripts << ctrlShiftZ;
        QTest::newRow("Electron, Ctrl+Y") << &MainWindow::electronButton << manyScripts << ctrlY;
        QTest::newRow("Photon, Ctrl+Y") << &MainWindow::photonButton << latin1 << ctrlY;
    }
    void encryptAndDencryptAreOneStepEach()
    {
        QFETCH(QRadioButton * MainWindow::*, mode);
        QFETCH(QStringList, plain);
        QFETCH(RedoKey, redoKey);
        (form().*mode)->setChecked(true);
        startWith(plain);

        run(Encrypt);
        const QStringList cipher = text();
        QCOMPARE(cipher.size(), plain.size());
        // Only the first line is compared, since the empty second line gives no sign of whether
        // the text was enciphered.
        QVERIFY2(cipher.first() != plain.first(), "Encrypt left the text as it was");
        form().passwordBox->setEnabled(true);
        QTest::mouseClick(form().decryptButton, Qt::LeftButton);
        QCOMPARE(text(), plain);

        // The text went plain, cipher, plain. Were both commands one step, this undo would not
        // stop at the cipher.
        undo();
        QCOMPARE(text(), cipher);
        undo();
        QCOMPARE(text(), plain);
        redo(redoKey);
        QCOMPARE(text(), cipher);
        redo(redoKey);
        QCOMPARE(text(), plain);
    }

    void radixCommandsAreOneStepEach_data()
    {
        QTest::addColumn<QRadioButton * MainWindow::*>("mode");
        QTest::addColumn<QStringList>("plain");
        QTest::addColumn<RedoKey>("redoKey");
        QTest::newRow("Proton: three symbols per code unit")
            << &MainWindow::protonButton << manyScripts << ctrlShiftZ;
        QTest::newRow("Electron: hexadecimal") << &MainWindow::electronButton << latin1 << ctrlY;
        // This row starts from lines of four hexadecimal digits instead of prose.
        QTest::newRow("Photon: packing")
            << &MainWindow::photonButton << QStringList{"003F", "0041", "004A"} << ctrlShiftZ;
    }
    void radixCommandsAreOneStepEach()
    {
        QFETCH(QRadioButton * MainWindow::*, mode);
        QFETCH(QStringList, plain);
        QFETCH(RedoKey, redoKey);
        (form().*mode)->setChecked(true);
        startWith(plain);

        run(Encode);
        const QStringList encoded = text();
        QVERIFY(encoded != plain);
        // This click is a second command that reverses the first, not an undo, so two steps now
        // lie in the history.
        QTest::mouseClick(form().lowerStrip, Qt::LeftButton);
        QCOMPARE(text(), plain);

        undo();
        QCOMPARE(text(), encoded);
        undo();
        QCOMPARE(text(), plain);
        redo(redoKey);
        QCOMPARE(text(), encoded);
        redo(redoKey);
        QCOMPARE(text(), plain);
    }

    void openIsOneStep()
    {
        // The empty middle line and the tab must survive both the file and the redo.
        const QStringList letter{"Dear reader,", "", QString::fromUtf16(u"\u0416\u4E00\tend")};
        save("letter", letter);
        startWith(manyScripts);

        run(Open);
        QCOMPARE(text(), letter);
        undo();
        QCOMPARE(text(), manyScripts);
        redo(ctrlY);
        QCOMPARE(text(), letter);
    }

    void loadFromTheFileListIsOneStep()
    {
        const QStringList note{"first line", "second line"};
        save("note", note);
        startWith(manyScripts);
        // Opening a name that does not exist brings up the file list. That attempt must add no
        // undo step, as the single undo below has to reach the starting text.
        form().fileNameBox->setText("no such file");
        QTest::mouseClick(form().openButton, Qt::LeftButton);
        QVERIFY(form().fileList->isVisible());
        const QList<QListWidgetItem *> found = form().fileList->findItems("note", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(form().fileList->viewport(), Qt::LeftButton, {},
                          form().fileList->visualItemRect(found.first()).center());
        QCOMPARE(text(), note);

        undo();
        QCOMPARE(text(), manyScripts);
        redo(ctrlShiftZ);
        QCOMPARE(text(), note);
    }

    void clearIsOneStep()
    {
        startWith(manyScripts);
        run(Clear);
        // Clear leaves no line at all, which differs from one empty line.
        QCOMPARE(form().textArea->lineCount(), 0);
        run(Clear); // clears nothing, so it leaves no step to undo
        undo();
        QCOMPARE(text(), manyScripts);
        redo(ctrlShiftZ);
        QCOMPARE(form().textArea->lineCount(), 0);
    }

    void pasteIsOneStep()
    {
        // Mixes the three line endings, and each must break the line once. The four pieces turn
        // the four starting lines into seven: the first piece joins the last line and the other
        // three follow it.
        const QString pasted = QString::fromUtf16(u"one\ttwo\r\n\u4E16\u754C\n\U0001F600\rlast");
        QGuiApplication::clipboard()->setText(pasted);
        startWith(manyScripts);
        press(Qt::Key_End, Qt::ControlModifier);

        run(Paste);
        QStringList expected = manyScripts;
        expected.last() += "one\ttwo";
        expected << QString::fromUtf16(u"\u4E16\u754C") << QString::fromUtf16(u"\U0001F600")
                 << "last";
        QCOMPARE(text(), expected);
        undo();
        QCOMPARE(text(), manyScripts);
        redo(ctrlY);
        QCOMPARE(text(), expected);
    }

    void typingKeepsItsUndo()
    {
        startWith(manyScripts);
        typeAtEnd("typed");
        QCOMPARE(text().last(), manyScripts.last() + "typed");
        // Five letters typed in a row come back as one step, so a single undo removes them all.
        undo();
        QCOMPARE(text(), manyScripts);
        redo(ctrlY);
        QCOMPARE(text().last(), manyScripts.last() + "typed");
    }

    // Typing right before and right after a command, where the caret ends up next to
    // the command's text, stays apart from the command's step.
    void typingAroundACommandStaysApart_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Encrypt") << int(Encrypt);
        QTest::newRow("Paste at the caret") << int(Paste);
        QTest::newRow("Clear") << int(Clear);
        QTest::newRow("Encode") << int(Encode);
        QTest::newRow("Open") << int(Open);
    }
    // For Paste the last line grows from "tab\there" to "tab\thereab", then "tab\thereabpasted",
    // then "tab\thereabpastedyz". Three undos must peel off exactly those three parts, though the
    // pieces touch each other.
    void typingAroundACommandStaysApart()
    {
        QFETCH(int, command);
        // Each row gets both the file and the clipboard text, though only Open and Paste use them.
        save("letter", {"Dear reader,"});
        QGuiApplication::clipboard()->setText("pasted");
        startWith(latin1);

        typeAtEnd("ab");
        const QStringList typed = text();
        run(Command(command));
        const QStringList commanded = text();
        // If the command changed nothing, the undo checks below could not tell its step from the
        // typing.
        QVERIFY2(commanded != typed, "the command left the text as it was");
        typeAtEnd("yz");
        QVERIFY(text() != commanded);

        undo();
        QCOMPARE(text(), commanded);
        undo();
        QCOMPARE(text(), typed);
        undo();
        QCOMPARE(text(), latin1);
    }

    // What closing the window asks about: every command changes the text, an
    // Open and a Save make it unchanged, and undo returns to either state.
    void commandsChangeTheTextAndOpenAndSaveDoNot_data()
    {
        QTest::addColumn<int>("command");
        // Whether the text counts as changed right after the command.
        QTest::addColumn<bool>("changes");
        QTest::newRow("Encrypt") << int(Encrypt) << true;
        QTest::newRow("Paste") << int(Paste) << true;
        QTest::newRow("Clear") << int(Clear) << true;
        QTest::newRow("Encode") << int(Encode) << true;
        QTest::newRow("Open") << int(Open) << false;
    }
    void commandsChangeTheTextAndOpenAndSaveDoNot()
    {
        QFETCH(int, command);
        QFETCH(bool, changes);
        save("letter", {"Dear reader,"});
        QGuiApplication::clipboard()->setText("pasted");
        startWith(latin1);
        typeAtEnd("ab");
        QVERIFY(form().textArea->isChanged());
        // The folder outlives the rows, so the row's name goes into the file name and no row saves
        // over another's file.
        form().fileNameBox->setText(QStringLiteral("saved before %1").arg(QTest::currentDataTag()));
        QTest::mouseClick(form().saveButton, Qt::LeftButton);
        QVERIFY(!form().textArea->isChanged());

        run(Command(command));
        QCOMPARE(form().textArea->isChanged(), changes);
        undo();
        // Undoing Encrypt returns to the saved text, so it is unchanged again. Undoing Open leaves
        // the text of the opened file, so it becomes changed.
        QCOMPARE(form().textArea->isChanged(), !changes);
        redo(ctrlY);
        QCOMPARE(form().textArea->isChanged(), changes);
        typeAtEnd("yz");
        QVERIFY(form().textArea->isChanged());
    }

    // Undo tells a text of one empty line from a text of no line.
    void undoBringsBackTheOneEmptyLine()
    {
        // A list holding one empty string is one line, while Clear leads to a count of zero; undo
        // and redo must keep the two apart.
        startWith({QString()});
        run(Clear);
        QCOMPARE(form().textArea->lineCount(), 0);
        undo();
        QCOMPARE(text(), QStringList{QString()});
        redo(ctrlY);
        QCOMPARE(form().textArea->lineCount(), 0);

        startWith({QString()});
        QGuiApplication::clipboard()->setText("x");
        // Pasting into the single empty line fills it and adds no second line.
        run(Paste);
        QCOMPARE(text(), QStringList{"x"});
        undo();
        QCOMPARE(text(), QStringList{QString()});
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
