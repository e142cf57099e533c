/*
 * Drives a real MainWindow through its buttons, keys and password timer, then checks the text
 * area, the clipboard and the state of the other widgets. Tests build their own window, while the
 * clipboard belongs to the application and carries over from one test to the next. Where a command
 * has to undo a state, lockEverything() first sets that state, so the later checks can't pass on
 * the window's defaults.
 */
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// The state that Copy, Clear, Paste and the mode buttons undo: both command pairs locked
// and the file list shown beside a narrowed text area.
void lockEverything(MainWindow &form)
{
    form.encryptButton->setEnabled(false);
    form.decryptButton->setEnabled(false);
    form.upperStrip->setEnabled(false);
    form.lowerStrip->setEnabled(false);
    form.fileList->show();
    // Gives the later width checks something to undo: the commands under test must widen the area
    // to 70 or 75 less than the window.
    form.textArea->resize(100, form.textArea->height());
}

bool cipherCommandsUnlocked(const MainWindow &form)
{
    return form.encryptButton->isEnabled() && form.decryptButton->isEnabled();
}

const QString secretHint = QStringLiteral("x-kde-passwordManagerHint");

// Whether the clipboard's data is marked as secret for clipboard managers.
bool markedSecret()
{
    // The format being present is not enough; its data must be the word "secret" as well.
    const QMimeData *data = clipboard()->mimeData();
    if (!data->hasFormat(secretHint))
        return false;
    return data->data(secretHint) == "secret";
}

bool radixCommandsUnlocked(const MainWindow &form)
{
    return form.upperStrip->isEnabled() && form.lowerStrip->isEnabled();
}

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

private slots:
    void copyPutsTheExactTextOnTheClipboard()
    {
        MainWindow form;
        form.show();
        // The sample mixes a no-break space, a tab, a character outside the basic plane, U+2028
        // and U+2029 with an empty last line. These are easily changed or taken for line breaks on
        // the way to the clipboard.
        const QStringList lines{QString::fromUtf16(u"a\u00A0b\tc\U0001F600d"),
                                QString::fromUtf16(u"x\u2028y\u2029z"), QString()};
        form.textArea->setLines(lines);
        QCOMPARE(form.textArea->lines(), lines);
        lockEverything(form);

        QTest::mouseClick(form.copyButton, Qt::LeftButton);
        QCOMPARE(clipboard()->text(), lines.join(u'\n'));
        QCOMPARE(form.textArea->selectionStart(), TextPosition{});
        QCOMPARE(form.textArea->selectionEnd(), (TextPosition{2, 0}));
        QCOMPARE(form.textArea->width(), form.width() - 75);
        QVERIFY(form.fileList->isHidden());
        QVERIFY(!cipherCommandsUnlocked(form)); // Copy unlocks nothing
    }

    void copyOfAnEmptyAreaLeavesTheClipboard()
    {
        MainWindow form;
        form.show();
        clipboard()->setText(QStringLiteral("kept"));
        // A new window may already hold text, so Clear empties it first. Copy then has no line to
        // take and must not replace the clipboard with an empty text.
        QTest::mouseClick(form.clearButton, Qt::LeftButton);
        QTest::mouseClick(form.copyButton, Qt::LeftButton);
        QCOMPARE(clipboard()->text(), QStringLiteral("kept"));
    }

    void clearLeavesNoLine()
    {
        MainWindow form;
        form.show();
        lockEverything(form);
        QTest::mouseClick(form.clearButton, Qt::LeftButton);
        // No line at all differs from one empty line, which would count as 1.
        QCOMPARE(form.textArea->lineCount(), 0);
        QCOMPARE(form.textArea->lines(), QStringList());
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(!radixCommandsUnlocked(form)); // Clear leaves the colour strips alone
        QCOMPARE(form.textArea->width(), form.width() - 75);
        QVERIFY(form.fileList->isHidden());
    }

    void pasteReplacesTheSelectionAndPutsTheCaretAtTheStart_data()
    {
        // The selection is given as two offsets into the whole text, where a line break counts as
        // one character. In "one", "two" the range 1 to 5 runs from after the "o" to after the
        // "t", so "o" and "wo" remain around the pasted text.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("clipboardText");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("selection inside a line")
            << QStringList{"abcdef", "ghi"} << 2 << 4 << "XY" << QStringList{"abXYef", "ghi"};
        QTest::newRow("caret without selection")
            << QStringList{"abc"} << 3 << 3 << "!" << QStringList{"abc!"};
        QTest::newRow("selection across lines, CR LF and CR break lines")
            << QStringList{"one", "two"} << 1 << 5 << "1\r\n2\r3" << QStringList{"o1", "2", "3wo"};
        QTest::newRow("separators and no-break space stay in the line")
            << QStringList{QString()} << 0 << 0 << QString::fromUtf16(u"a\u2029b\u2028c\u00A0d")
            << QStringList{QString::fromUtf16(u"a\u2029b\u2028c\u00A0d")};
        // The length 2 is needed because the text begins with U+0000. Only the "x" is inserted
        // between "a" and "b".
        QTest::newRow("U+0000 is dropped")
            << QStringList{"ab"} << 1 << 1 << QString::fromUtf16(u"\0x", 2) << QStringList{"axb"};
        // With nothing to paste the selected text stays, but the selection itself is still dropped
        // and the caret goes to the start.
        QTest::newRow("empty clipboard keeps the selection's text")
            << QStringList{"abc"} << 0 << 3 << QString() << QStringList{"abc"};
    }
    void pasteReplacesTheSelectionAndPutsTheCaretAtTheStart()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QString, clipboardText);
        QFETCH(QStringList, expected);

        MainWindow form;
        form.show();
        form.textArea->setLines(lines);
        // The two offsets become the ends of the selection; equal offsets give a bare caret.
        form.textArea->setCaret(form.textArea->positionAt(selectTo),
                                form.textArea->positionAt(selectFrom));
        clipboard()->setText(clipboardText);
        lockEverything(form);

        QTest::mouseClick(form.pasteButton, Qt::LeftButton);
        QCOMPARE(form.textArea->lines(), expected);
        QCOMPARE(form.textArea->caret(), TextPosition{});
        QVERIFY(!form.textArea->hasSelection());
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(radixCommandsUnlocked(form));
        // Paste leaves the area 70 narrower than the window, whereas Copy, Clear and the mode
        // buttons leave 75.
        QCOMPARE(form.textArea->width(), form.width() - 70);
        QVERIFY(form.fileList->isHidden());
    }

    void copyClearPasteGivesBackEveryLine()
    {
        MainWindow form;
        form.show();
        // Extends the window's own starting text with a no-break space, a tab, a pair of
        // characters outside the basic plane and a U+2029, so the trip over the clipboard is
        // tested on more than plain words.
        const QStringList lines = form.textArea->lines() +
                                  QStringList{QString::fromUtf16(u"\u00A0\t\U0001F1FA\U0001F1F8"),
                                              QString::fromUtf16(u"p\u2029q")};
        form.textArea->setLines(lines);
        QTest::mouseClick(form.copyButton, Qt::LeftButton);
        QTest::mouseClick(form.clearButton, Qt::LeftButton);
        QTest::mouseClick(form.pasteButton, Qt::LeftButton);
        QCOMPARE(form.textArea->lines(), lines);
    }

    // The box starts checked, so the first click unchecks it: the password box is masked and
    // hidden, the timer starts, and both command pairs are unlocked.
    void uncheckingQuantumHidesThePasswordUntilTheTimer()
    {
        MainWindow form;
        form.show();
        lockEverything(form);
        QTest::mouseClick(form.quantumBox, Qt::LeftButton);
        QVERIFY(!form.quantumBox->isChecked());
        QVERIFY(form.passwordBox->isMasked());
        QVERIFY(form.passwordBox->isHidden());
        QVERIFY(form.passwordLockTimer->isActive());
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(radixCommandsUnlocked(form));

        // Checking it again unmasks both boxes but leaves the password box hidden.
        form.fileNameBox->setMasked(true);
        QTest::mouseClick(form.quantumBox, Qt::LeftButton);
        QVERIFY(form.quantumBox->isChecked());
        QVERIFY(!form.passwordBox->isMasked());
        QVERIFY(!form.fileNameBox->isMasked());
        QVERIFY(form.passwordBox->isHidden());

        // Disables the two widgets and calls the timer's slot directly, which shows without
        // waiting that the slot itself enables them, shows the password box and stops the timer.
        form.passwordBox->setEnabled(false);
        form.encryptButton->setEnabled(false);
        form.passwordLockEnded();
        QVERIFY(!form.passwordBox->isHidden());
        QVERIFY(form.passwordBox->isEnabled());
        QVERIFY(form.encryptButton->isEnabled());
        QVERIFY(!form.passwordLockTimer->isActive());
    }

    void enablingTheRunningTimerDoesNotRestartIt()
    {
        MainWindow form;
        form.show();
        QTest::mouseClick(form.quantumBox, Qt::LeftButton); // unchecked: timer started
        // Uses up part of the delay. A timer of 3000 ms that runs 150 ms late has at most 2750 ms
        // left after these 400 ms, which stays under the limit of 2850 checked below.
        QTest::qWait(400);
        QTest::mouseClick(form.quantumBox, Qt::LeftButton); // checked
        QTest::mouseClick(form.quantumBox, Qt::LeftButton); // unchecked again
        QVERIFY(form.passwordLockTimer->isActive());
        // A restart would leave about 3000 ms; the timer may be up to 5 % late.
        QVERIFY2(form.passwordLockTimer->remainingTime() <= 2850,
                 qPrintable(QString::number(form.passwordLockTimer->remainingTime())));
    }

    void theTimerFiresOnce()
    {
        MainWindow form;
        form.show();
        // Must come before the click, which starts the timer with the interval set here.
        form.passwordLockTimer->setInterval(20); // the wiring, not the delay, is under test here
        QTest::mouseClick(form.quantumBox, Qt::LeftButton);
        QVERIFY(form.passwordBox->isHidden());
        // Keeps the event loop running until the box is shown; without it the timeout could not be
        // delivered.
        QTRY_VERIFY(!form.passwordBox->isHidden());
        QVERIFY(!form.passwordLockTimer->isActive());
    }

    void modeButtonsUnlockBothPairsAndCloseTheFileList_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("Proton") << 1;
        // A click on a button that is already checked changes no check state, so this row shows
        // that the unlocking does not depend on such a change.
        QTest::newRow("Electron, already checked") << 2;
        QTest::newRow("Photon") << 3;
    }
    void modeButtonsUnlockBothPairsAndCloseTheFileList()
    {
        QFETCH(int, button);
        MainWindow form;
        form.show();
        QRadioButton *const buttons[] = {form.protonButton, form.electronButton, form.photonButton};
        // The rows number the buttons from 1, the array from 0.
        QRadioButton *clicked = buttons[button - 1];
        lockEverything(form);

        QTest::mouseClick(clicked, Qt::LeftButton);
        QVERIFY(clicked->isChecked());
        for (QRadioButton *other : buttons)
            QCOMPARE(other->isChecked(), other == clicked);
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(radixCommandsUnlocked(form));
        QCOMPARE(form.textArea->width(), form.width() - 75);
        QVERIFY(form.fileList->isHidden());
    }

    void focusOnTheTextAreaTargetsThePalette()
    {
        MainWindow form;
        form.show();
        // Focus changes reach widgets only in an active window, so the test waits for activation
        // before it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.paletteTarget(), MainWindow::PaletteTarget::PasswordBox);
        form.textArea->setFocus();
        QTRY_COMPARE(form.paletteTarget(), MainWindow::PaletteTarget::TextArea);
    }

    // Clipboard managers keep what is copied in their history, unless it is marked
    // secret; ciphertext alone may stay there.
    void copyMarksAnyPlaintextAsSecret_data()
    {
        // The column holds a pointer to a member because the rows are made before the window
        // exists; the test applies it to its own form.
        QTest::addColumn<QRadioButton * MainWindow::*>("encipheredIn"); // null: left as plaintext
        QTest::addColumn<QString>("plainLineAdded");
        QTest::addColumn<bool>("secret");
        // A null QString adds no line, while the "" of the last row adds an empty one. The test
        // tells them apart with isNull().
        QTest::newRow("plaintext")
            << static_cast<QRadioButton * MainWindow::*>(nullptr) << QString() << true;
        QTest::newRow("Proton ciphertext") << &MainWindow::protonButton << QString() << false;
        QTest::newRow("Electron ciphertext with noise")
            << &MainWindow::electronButton << QString() << false;
        QTest::newRow("Photon ciphertext") << &MainWindow::photonButton << QString() << false;
        QTest::newRow("ciphertext and one plain line")
            << &MainWindow::electronButton << "Dear reader," << true;
        QTest::newRow("ciphertext and an empty line") << &MainWindow::photonButton << "" << false;
    }
    void copyMarksAnyPlaintextAsSecret()
    {
        QFETCH(QRadioButton * MainWindow::*, encipheredIn);
        QFETCH(QString, plainLineAdded);
        QFETCH(bool, secret);
        MainWindow form;
        form.show();
        const QStringList plain{QString::fromUtf16(u"Caf\u00E9 au lait"), QString(), "tab\there"};
        form.textArea->setLines(plain);
        if (encipheredIn) {
            QVERIFY(form.quantumBox->isChecked()); // the noise, too
            (form.*encipheredIn)->click();
            form.passwordBox->setText("correct horse");
            QTest::mouseClick(form.encryptButton, Qt::LeftButton);
            // Guards the rows that expect no mark: had Encrypt left the text alone, they would be
            // testing plaintext.
            QVERIFY(form.textArea->lines() != plain);
        }
        // Appended after the encryption, so this line stays readable among the ciphertext and must
        // bring the mark back, unless it is empty.
        if (!plainLineAdded.isNull())
            form.textArea->appendLines({plainLineAdded});

        QTest::mouseClick(form.copyButton, Qt::LeftButton);
        QCOMPARE(clipboard()->text(), form.textArea->text());
        QCOMPARE(markedSecret(), secret);

        // Empties the clipboard so that the second round can't pass on what the button left there.
        // Ctrl+C in the text area has to set both the text and the mark by itself.
        clipboard()->clear();
        form.textArea->setFocus();
        QTest::keyClick(form.textArea, Qt::Key_C,
                        Qt::ControlModifier); // the text is still selected
        QCOMPARE(clipboard()->text(), form.textArea->text());
        QCOMPARE(markedSecret(), secret);
    }
};

QTEST_MAIN(TestEditing)
#include "test_editing.moc"
