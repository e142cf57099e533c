#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/tform2.h"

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
void lockEverything(TForm2 &form)
{
    form.SpeedButton1->setEnabled(false);
    form.SpeedButton2->setEnabled(false);
    form.ColorPicker1->setEnabled(false);
    form.ColorPicker2->setEnabled(false);
    form.ListBox2->show();
    form.Memo1->resize(100, form.Memo1->height());
}

bool cipherCommandsUnlocked(const TForm2 &form)
{
    return form.SpeedButton1->isEnabled() && form.SpeedButton2->isEnabled();
}

const QString secretHint = QStringLiteral("x-kde-passwordManagerHint");

// Whether the clipboard's data is marked as secret for clipboard managers.
bool markedSecret()
{
    const QMimeData *data = clipboard()->mimeData();
    if (!data->hasFormat(secretHint))
        return false;
    return data->data(secretHint) == "secret";
}

bool radixCommandsUnlocked(const TForm2 &form)
{
    return form.ColorPicker1->isEnabled() && form.ColorPicker2->isEnabled();
}

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

private slots:
    void copyPutsTheExactTextOnTheClipboard()
    {
        TForm2 form;
        form.show();
        const QStringList lines{QString::fromUtf16(u"a\u00A0b\tc\U0001F600d"),
                                QString::fromUtf16(u"x\u2028y\u2029z"), QString()};
        form.Memo1->setLines(lines);
        QCOMPARE(form.Memo1->lines(), lines);
        lockEverything(form);

        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QCOMPARE(clipboard()->text(), lines.join(u'\n'));
        const QTextCursor selection = form.Memo1->textCursor();
        QCOMPARE(selection.selectionStart(), 0);
        QCOMPARE(selection.selectionEnd(), form.Memo1->document()->characterCount() - 1);
        QCOMPARE(form.Memo1->width(), form.width() - 75);
        QVERIFY(form.ListBox2->isHidden());
        QVERIFY(!cipherCommandsUnlocked(form)); // Copy unlocks nothing
    }

    void copyOfAnEmptyAreaLeavesTheClipboard()
    {
        TForm2 form;
        form.show();
        clipboard()->setText(QStringLiteral("kept"));
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QCOMPARE(clipboard()->text(), QStringLiteral("kept"));
    }

    void clearLeavesNoLine()
    {
        TForm2 form;
        form.show();
        lockEverything(form);
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        QCOMPARE(form.Memo1->lineCount(), 0);
        QCOMPARE(form.Memo1->lines(), QStringList());
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(!radixCommandsUnlocked(form)); // Clear leaves the colour strips alone
        QCOMPARE(form.Memo1->width(), form.width() - 75);
        QVERIFY(form.ListBox2->isHidden());
    }

    void pasteReplacesTheSelectionAndPutsTheCaretAtTheStart_data()
    {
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
        QTest::newRow("U+0000 is dropped")
            << QStringList{"ab"} << 1 << 1 << QString::fromUtf16(u"\0x", 2) << QStringList{"axb"};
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

        TForm2 form;
        form.show();
        form.Memo1->setLines(lines);
        QTextCursor selection = form.Memo1->textCursor();
        selection.setPosition(selectFrom);
        selection.setPosition(selectTo, QTextCursor::KeepAnchor);
        form.Memo1->setTextCursor(selection);
        clipboard()->setText(clipboardText);
        lockEverything(form);

        QTest::mouseClick(form.Button5, Qt::LeftButton);
        QCOMPARE(form.Memo1->lines(), expected);
        QCOMPARE(form.Memo1->textCursor().position(), 0);
        QVERIFY(!form.Memo1->textCursor().hasSelection());
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(radixCommandsUnlocked(form));
        QCOMPARE(form.Memo1->width(), form.width() - 70);
        QVERIFY(form.ListBox2->isHidden());
    }

    void copyClearPasteGivesBackEveryLine()
    {
        TForm2 form;
        form.show();
        const QStringList lines =
            form.Memo1->lines() + QStringList{QString::fromUtf16(u"\u00A0\t\U0001F1FA\U0001F1F8"),
                                              QString::fromUtf16(u"p\u2029q")};
        form.Memo1->setLines(lines);
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        QCOMPARE(form.Memo1->lines(), lines);
    }

    void uncheckingQuantumHidesThePasswordUntilTheTimer()
    {
        TForm2 form;
        form.show();
        lockEverything(form);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QVERIFY(!form.CheckBox1->isChecked());
        QVERIFY(form.Edit1->isMasked());
        QVERIFY(form.Edit1->isHidden());
        QVERIFY(form.Timer1->isActive());
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(radixCommandsUnlocked(form));

        // Checking it again unmasks both boxes but leaves the password box hidden.
        form.Edit3->setMasked(true);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QVERIFY(form.CheckBox1->isChecked());
        QVERIFY(!form.Edit1->isMasked());
        QVERIFY(!form.Edit3->isMasked());
        QVERIFY(form.Edit1->isHidden());

        form.Edit1->setEnabled(false);
        form.SpeedButton1->setEnabled(false);
        form.Timer1Timer();
        QVERIFY(!form.Edit1->isHidden());
        QVERIFY(form.Edit1->isEnabled());
        QVERIFY(form.SpeedButton1->isEnabled());
        QVERIFY(!form.Timer1->isActive());
    }

    void enablingTheRunningTimerDoesNotRestartIt()
    {
        TForm2 form;
        form.show();
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton); // unchecked: timer started
        QTest::qWait(400);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton); // checked
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton); // unchecked again
        QVERIFY(form.Timer1->isActive());
        // A restart would leave about 3000 ms; the timer may be up to 5 % late.
        QVERIFY2(form.Timer1->remainingTime() <= 2850,
                 qPrintable(QString::number(form.Timer1->remainingTime())));
    }

    void theTimerFiresOnce()
    {
        TForm2 form;
        form.show();
        form.Timer1->setInterval(20); // the wiring, not the delay, is under test here
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QVERIFY(form.Edit1->isHidden());
        QTRY_VERIFY(!form.Edit1->isHidden());
        QVERIFY(!form.Timer1->isActive());
    }

    void modeButtonsUnlockBothPairsAndCloseTheFileList_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("Proton") << 1;
        QTest::newRow("Electron, already checked") << 2;
        QTest::newRow("Photon") << 3;
    }
    void modeButtonsUnlockBothPairsAndCloseTheFileList()
    {
        QFETCH(int, button);
        TForm2 form;
        form.show();
        QRadioButton *const buttons[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3};
        QRadioButton *clicked = buttons[button - 1];
        lockEverything(form);

        QTest::mouseClick(clicked, Qt::LeftButton);
        QVERIFY(clicked->isChecked());
        for (QRadioButton *other : buttons)
            QCOMPARE(other->isChecked(), other == clicked);
        QVERIFY(cipherCommandsUnlocked(form));
        QVERIFY(radixCommandsUnlocked(form));
        QCOMPARE(form.Memo1->width(), form.width() - 75);
        QVERIFY(form.ListBox2->isHidden());
    }

    void focusOnTheTextAreaTargetsThePalette()
    {
        TForm2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.paletteTarget(), TForm2::PaletteTarget::PasswordBox);
        form.Memo1->setFocus();
        QTRY_COMPARE(form.paletteTarget(), TForm2::PaletteTarget::TextArea);
    }

    // Clipboard managers keep what is copied in their history, unless it is marked
    // secret; ciphertext alone may stay there.
    void copyMarksAnyPlaintextAsSecret_data()
    {
        QTest::addColumn<QRadioButton * TForm2::*>("encipheredIn"); // null: left as plaintext
        QTest::addColumn<QString>("plainLineAdded");
        QTest::addColumn<bool>("secret");
        QTest::newRow("plaintext")
            << static_cast<QRadioButton * TForm2::*>(nullptr) << QString() << true;
        QTest::newRow("Proton ciphertext") << &TForm2::RadioButton1 << QString() << false;
        QTest::newRow("Electron ciphertext with noise")
            << &TForm2::RadioButton2 << QString() << false;
        QTest::newRow("Photon ciphertext") << &TForm2::RadioButton3 << QString() << false;
        QTest::newRow("ciphertext and one plain line")
            << &TForm2::RadioButton2 << "Dear reader," << true;
        QTest::newRow("ciphertext and an empty line") << &TForm2::RadioButton3 << "" << false;
    }
    void copyMarksAnyPlaintextAsSecret()
    {
        QFETCH(QRadioButton * TForm2::*, encipheredIn);
        QFETCH(QString, plainLineAdded);
        QFETCH(bool, secret);
        TForm2 form;
        form.show();
        const QStringList plain{QString::fromUtf16(u"Caf\u00E9 au lait"), QString(), "tab\there"};
        form.Memo1->setLines(plain);
        if (encipheredIn) {
            QVERIFY(form.CheckBox1->isChecked()); // the noise, too
            (form.*encipheredIn)->click();
            form.Edit1->setText("correct horse");
            QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
            QVERIFY(form.Memo1->lines() != plain);
        }
        if (!plainLineAdded.isNull())
            form.Memo1->appendLines({plainLineAdded});

        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QCOMPARE(clipboard()->text(), form.Memo1->text());
        QCOMPARE(markedSecret(), secret);

        clipboard()->clear();
        form.Memo1->setFocus();
        QTest::keyClick(form.Memo1, Qt::Key_C, Qt::ControlModifier); // the text is still selected
        QCOMPARE(clipboard()->text(), form.Memo1->text());
        QCOMPARE(markedSecret(), secret);
    }
};

QTEST_MAIN(TestEditing)
#include "test_editing.moc"
