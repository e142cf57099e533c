// What Encrypt and Dencrypt tell the user besides the status line: the lines
// they left as they were, marked in the text and named in one warning; a
// password that is probably wrong; a password cut to its first characters; the
// prompt word that is no password. And the tooltips that say what each control
// does.

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/shapes.h"
#include "app/text_area.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>

namespace {

// Also the answer to the untouched prompt word, although "Password" has eight characters.
const QString shortPassword = QStringLiteral("Password must be long, at least three characters");

// The 0-based numbers of the lines marked in the text area.
QList<int> markedLines(const TextArea *area)
{
    // Converted to int so that QCOMPARE can set the result beside a QList<int> written in the
    // test.
    QList<int> lines;
    for (const qsizetype line : area->markedLines())
        lines.append(int(line));
    return lines;
}

// Whether the text holds every one of the parts.
bool says(const QString &text, const QStringList &parts)
{
    // Stops at the first part that is missing and prints it with the whole text, because QVERIFY
    // around the call would report just the expression. An empty list of parts gives true.
    for (const QString &part : parts)
        if (!text.contains(part)) {
            qWarning("\"%s\" not in: %s", qPrintable(part), qPrintable(text));
            return false;
        }
    return true;
}

// How the text got into the password box. The same word "Password" is refused while it is the
// untouched prompt and accepted once the box was entered and the word typed.
enum class PasswordEntry { Untouched, PaletteCharacterAdded, BoxEnteredAndPromptTyped };

} // namespace

// The macro specialises a Qt template, which has to happen at global scope, so it stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(PasswordEntry)

class TestCipherNotices : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> m_form;
    QStringList m_messages;

    MainWindow &form() { return *m_form; }
    // Encrypt disables its own button, and click() on a disabled button does nothing. Enabling it
    // first lets a test encrypt several times in a row.
    void encrypt(const QString &password)
    {
        form().passwordBox->setText(password);
        form().encryptButton->setEnabled(true);
        form().encryptButton->click();
    }
    // Dencrypt disables its button and locks the password box for a while. Both are enabled here,
    // so a test need not wait for the lock to end.
    void decrypt(const QString &password)
    {
        form().passwordBox->setEnabled(true);
        form().passwordBox->setText(password);
        form().decryptButton->setEnabled(true);
        form().decryptButton->click();
    }

private slots:
    void init()
    {
        m_messages.clear();
        MessageBox::setHandler([this](const QString &text) { m_messages.append(text); });
        m_form = std::make_unique<MainWindow>();
        // The tests below grab pixels, send keys and ask for tooltips, which calls for a visible
        // window.
        form().show();
    }
    void cleanup()
    {
        // The window goes before the handler, so a message sent during its destruction still lands
        // in the list.
        m_form.reset();
        MessageBox::setHandler({});
    }

    void photonLeavesLinesBeyondLatin1Marked()
    {
        MainWindow &f = form();
        // Latin-1 ends at U+00FF. The long dash, the euro sign and the curly quotes lie beyond it,
        // so Photon can take the first line but neither of the others.
        const QStringList plain{"Bank PIN is 4711",
                                QString::fromUtf16(u"Meet me at 5 — bring €200"),
                                QString::fromUtf16(u"“Launch code” 0000")};
        f.textArea->setLines(plain);
        f.photonButton->setChecked(true);
        encrypt("password");

        const QStringList after = f.textArea->lines();
        QVERIFY(after.at(0) != plain.at(0));
        // Lines that cannot be encrypted stay in the text unchanged, character for character.
        QCOMPARE(after.mid(1), plain.mid(1));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(says(m_messages.first(), {"2 lines were not encrypted", "lines 2 and 3",
                                          "beyond Latin-1", "Electron or Proton"}));
        QCOMPARE(markedLines(f.textArea), (QList<int>{1, 2}));
        // Across the whole width, under the text.
        const QImage shown = f.textArea->viewport()->grab().toImage();
        // Takes the pixel three columns from the right edge, at half the height of the line. The
        // text ends well before it, so the pixel shows the background, and a mark covering just
        // the characters would fail.
        const auto rightEdgeOf = [&](int line) {
            const QRect caret = f.textArea->caretRect(TextPosition{line, 0});
            return shown.pixelColor(shown.width() - 3, caret.center().y());
        };
        QCOMPARE(rightEdgeOf(1), QColor(0xFF, 0xF3, 0xA0));
        QCOMPARE(rightEdgeOf(2), QColor(0xFF, 0xF3, 0xA0));
        // The encrypted line has no mark and shows the normal background of the text area.
        QCOMPARE(rightEdgeOf(0), f.textArea->palette().color(QPalette::Base));
        // The status line and the locks stay as they were.
        QVERIFY(f.statusLine->text().startsWith("Line: 3 Number of characters: "));
        // Encrypt counts as done even though two lines were left out, so its button is locked as
        // usual.
        QVERIFY(!f.encryptButton->isEnabled());

        // Editing the text ends the marks.
        f.textArea->setFocus();
        // Ctrl+End just moves the caret; the X is the edit that has to clear the marks.
        QTest::keyClick(f.textArea, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(f.textArea, Qt::Key_X);
        QCOMPARE(markedLines(f.textArea), QList<int>{});
    }

    void lineTooLongForElectronAmongShortLines()
    {
        MainWindow &f = form();
        // The second line has 11 * 30,000 = 330,000 characters, more than the 299,999 the message
        // names as the limit. The short lines around it show that one oversized line does not stop
        // the command.
        const QStringList plain{"short", QStringLiteral("many words ").repeated(30'000), "",
                                "also short"};
        f.textArea->setLines(plain);
        f.electronButton->setChecked(true);
        encrypt("password");

        const QStringList after = f.textArea->lines();
        QVERIFY(after.at(0) != plain.at(0) && after.at(3) != plain.at(3));
        QCOMPARE(after.at(1), plain.at(1));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(says(m_messages.first(),
                     {"1 line was not encrypted", "line 2.", "too long for Electron", "299,999"}));
        QCOMPARE(markedLines(f.textArea), QList<int>{1});

        // The next whole-text command ends the marks, whether it changes a line or not.
        f.lowerStrip->setEnabled(true);
        QTest::mouseClick(f.lowerStrip, Qt::LeftButton); // back from hexadecimal
        QCOMPARE(markedLines(f.textArea), QList<int>{});
        decrypt("another password");
        QCOMPARE(markedLines(f.textArea), (QList<int>{0, 3})); // the long line is no ciphertext
    }

    // No line can be deciphered here, and the message puts the password in doubt. Where at least
    // one line succeeds, as in mixedTexts(), it names the failing lines instead.
    void wrongPasswordIsTold()
    {
        MainWindow &f = form();
        const QStringList plain{"secret text", "", "more secrets"};
        f.textArea->setLines(plain);
        encrypt("password");
        const QStringList cipher = f.textArea->lines();
        // The empty line was not encrypted either, but that is no reason for a warning.
        QCOMPARE(m_messages, QStringList{});

        decrypt("passwort");
        QCOMPARE(f.textArea->lines(), cipher);
        QCOMPARE(m_messages.size(), 1);
        // Two lines are reported out of three, because the empty one is not counted as a failure.
        QVERIFY(says(m_messages.first(), {"password is probably wrong", "2 lines (lines 1 and 3)",
                                          "wrong password, or the line was changed"}));
        QCOMPARE(markedLines(f.textArea), (QList<int>{0, 2}));
        QCOMPARE(f.textArea->fontColor(), QRgb(0xFF000000)); // as the command always leaves it
    }

    void mixedTexts_data()
    {
        QTest::addColumn<bool>("otherPassword"); // the second line from another password
        QTest::addColumn<QStringList>("said");
        QTest::newRow("plain lines among ciphertext pass silently") << false << QStringList{};
        QTest::newRow("a line of another password")
            << true
            << QStringList{"1 line was not decrypted: line 2.",
                           "wrong password, or the line was changed"};
    }
    void mixedTexts()
    {
        QFETCH(bool, otherPassword);
        QFETCH(QStringList, said);
        MainWindow &f = form();
        f.textArea->setLines({"first", "second"});
        encrypt("password");
        QStringList text = f.textArea->lines();
        if (otherPassword) {
            f.textArea->setLines({"second"});
            encrypt("other password");
            text[1] = f.textArea->line(0);
        }
        // Plain lines, one of them empty, that Dencrypt has to pass over without a mark or a
        // message.
        text << "Dear reader,"
             << ""
             << "see you";
        f.textArea->setLines(text);

        decrypt("password");
        const QStringList back = f.textArea->lines();
        QCOMPARE(back.at(0), QStringLiteral("first"));
        QCOMPARE(back.at(1), otherPassword ? text.at(1) : QStringLiteral("second"));
        QCOMPARE(back.mid(2), text.mid(2));
        // The list is not cleared after the encryptions above, so this also proves that they said
        // nothing.
        QCOMPARE(m_messages.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty())
            QVERIFY(says(m_messages.first(), said));
        QCOMPARE(markedLines(f.textArea), otherPassword ? QList<int>{1} : QList<int>{});
    }

    void blanksAroundCiphertext_data()
    {
        QTest::addColumn<QRadioButton * MainWindow::*>("mode");
        QTest::newRow("Proton") << &MainWindow::protonButton;
        QTest::newRow("Electron") << &MainWindow::electronButton;
        QTest::newRow("Photon") << &MainWindow::photonButton;
    }
    // Covers ciphertext that picked up blanks on its way through another program. The blanks must
    // hide neither a good line nor a damaged one from Dencrypt.
    void blanksAroundCiphertext()
    {
        QFETCH(QRadioButton * MainWindow::*, mode);
        MainWindow &f = form();
        f.textArea->setLines({"pasted from mail", "damaged on the way"});
        (f.*mode)->setChecked(true);
        encrypt("password");
        const QStringList cipher = f.textArea->lines();
        QString damaged = cipher.at(1);
        // Takes out one character in the middle. The line is still recognised as ciphertext but
        // can no longer be deciphered, so it is reported instead of passing as plain text.
        damaged.remove(damaged.size() / 2, 1);
        // Besides spaces and a tab the lines get a no-break space, U+00A0, which a test for ASCII
        // blanks would miss.
        const QStringList pasted{QStringLiteral("  ") + cipher.at(0) + QChar(0xA0) + u'\t',
                                 QChar(0xA0) + damaged + u' '};
        f.textArea->setLines(pasted);
        // In the Photon row this checks Electron, so the next check holds only if Dencrypt
        // switches back to the mode of the text.
        f.electronButton->setChecked(f.photonButton->isChecked()); // the text decides

        decrypt("password");
        QVERIFY((f.*mode)->isChecked());
        // The deciphered line loses the blanks around it. The damaged one keeps them, since a
        // failed line stays exactly as it was pasted.
        QCOMPARE(f.textArea->lines(), (QStringList{"pasted from mail", pasted.at(1)}));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(says(m_messages.first(), {"1 line was not decrypted: line 2."}));
    }

    void promptWordIsNoPassword_data()
    {
        QTest::addColumn<bool>("encrypting");
        QTest::addColumn<PasswordEntry>("entry");
        QTest::addColumn<bool>("refused");
        // Three ways of filling the box, for both commands. Only the untouched prompt is refused.
        for (bool encrypting : {true, false}) {
            const char *command = encrypting ? "Encrypt" : "Dencrypt";
            QTest::addRow("%s with the untouched prompt", command)
                << encrypting << PasswordEntry::Untouched << true;
            QTest::addRow("%s after a palette character", command)
                << encrypting << PasswordEntry::PaletteCharacterAdded << false;
            QTest::addRow("%s with the prompt word typed", command)
                << encrypting << PasswordEntry::BoxEnteredAndPromptTyped << false;
        }
    }
    void promptWordIsNoPassword()
    {
        QFETCH(bool, encrypting);
        QFETCH(PasswordEntry, entry);
        QFETCH(bool, refused);
        MainWindow &f = form();
        // A new form shows the prompt word, which is the state the first kind of row relies on.
        QCOMPARE(f.passwordBox->text(), QStringLiteral("Password"));
        QStringList text{"some text"};
        if (!encrypting) { // a ciphertext of the password the box will hold
            // Entering the box ends the prompt state. Without this step "Password" would still
            // count as the prompt, and there would be no ciphertext to work with.
            f.passwordBoxEntered();
            // The palette case adds a z to the prompt further down, so its ciphertext must be made
            // with "Passwordz" for Dencrypt to succeed.
            encrypt(entry == PasswordEntry::PaletteCharacterAdded ? "Passwordz" : "Password");
            text = f.textArea->lines();
            f.applyLanguage("en"); // the prompt again, never entered
        }
        switch (entry) {
        case PasswordEntry::Untouched:
            break;
        case PasswordEntry::PaletteCharacterAdded:
            // The last palette entry is the z. Appending it to the prompt turns the whole into a
            // password of its own, "Passwordz".
            f.paletteList->setCurrentRow(f.paletteList->count() - 1);
            f.paletteItemClicked();
            QCOMPARE(f.passwordBox->text(), QStringLiteral("Passwordz"));
            break;
        case PasswordEntry::BoxEnteredAndPromptTyped:
            f.passwordBoxEntered();
            // Entering the box removes the prompt, so the word set next counts as typed by the
            // user.
            QCOMPARE(f.passwordBox->text(), QString());
            f.passwordBox->setText("Password");
            break;
        }
        f.textArea->setLines(text);
        f.statusLine->setText("before");
        // A value to watch: Encrypt and Dencrypt reduce byteSum even for a password that is too
        // short, so an unchanged 5000 shows that this refusal comes earlier.
        f.cipherState().byteSum = 5000;
        // When Dencrypt is tested, the encryption above has locked its button. Both buttons must
        // be enabled before the click, as a refusal has to leave them that way.
        f.unlockCipherCommands();
        (encrypting ? f.encryptButton : f.decryptButton)->click();

        // Works in both directions: a refused row needs this status and the old text, an accepted
        // row needs another status and a changed text.
        QCOMPARE(f.statusLine->text() == shortPassword, refused);
        QCOMPARE(f.textArea->lines() == text, refused);
        if (refused) {
            QCOMPARE(f.cipherState().byteSum, 5000); // the engine was not called
            QVERIFY(f.encryptButton->isEnabled() && f.decryptButton->isEnabled());
            QCOMPARE(f.passwordBox->text(), QStringLiteral("Password"));
        }
        QCOMPARE(m_messages, QStringList{});
    }

    // The notice belongs to the password, not to the command: one message per long password,
    // however often it is used in succession.
    void longPasswordIsToldOncePerPassword()
    {
        MainWindow &f = form();
        const QString eighteen = "eighteen character";
        QCOMPARE(eighteen.size(), 18);
        f.textArea->setLines({"a line"});
        encrypt(eighteen);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(says(m_messages.first(), {"first 17 characters"}));

        decrypt(eighteen); // Dencrypt says nothing of it
        // The helper sets the same text in the box again, which must not bring the notice back.
        encrypt(eighteen);
        decrypt(eighteen);
        QCOMPARE(m_messages.size(), 1);

        // Exactly 17 characters, so nothing is cut off and the count of messages stays at 1.
        encrypt("seventeen letters"); // 17 count in full
        decrypt("seventeen letters");
        QCOMPARE(m_messages.size(), 1);

        // Another long password, with a line left as it was: one warning says both.
        f.textArea->setLines({"a line", QString::fromUtf16(u"\u20AC")});
        f.photonButton->setChecked(true);
        // 21 characters, and the euro sign cannot be encrypted with Photon. The count rises by
        // one, not two, since both notices share a message.
        encrypt("another long password");
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(says(m_messages.last(), {"line 2", "beyond Latin-1", "first 17 characters"}));
    }

    void warningIsDismissedFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void warningIsDismissedFromTheKeyboard()
    {
        QFETCH(int, key);
        // Without a handler MessageBox::warn() opens a real QMessageBox, which is what this test
        // needs.
        MessageBox::setHandler({});
        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Queued before warn() is called, because warn() does not return while the box is open.
        // The timer fires in the event loop of the box, and the locals captured by reference are
        // still alive then.
        QTimer::singleShot(0, this, [&] {
            // warn() hands out no pointer to its box, so the box is looked up among the top-level
            // windows; the cast skips the main window.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    shown = box->text() + "|" + box->informativeText();
                    icon = box->icon();
                    // Text and icon are read before the key is sent, because the key closes the
                    // box and lets warn() return.
                    QTest::keyClick(box, Qt::Key(key));
                }
        });
        MessageBox::warn("2 lines were not encrypted", "Use Electron or Proton.");
        QCOMPARE(shown, QStringLiteral("2 lines were not encrypted|Use Electron or Proton."));
        QCOMPARE(icon, QMessageBox::Warning);
    }

    void everyControlHasAToolTip()
    {
        MainWindow &f = form();
        // Frames and rules that the user cannot operate, hence exempt from the check for a
        // tooltip.
        const QList<QWidget *> decoration = {f.modeFrame,    f.commandFrame,  f.encryptFrame,
                                             f.decryptFrame, f.passwordFrame, f.fileFrame,
                                             f.upperRule,    f.lowerRule};
        int described = 0;
        for (QWidget *w : f.findChildren<QWidget *>()) {
            // Children of the window or of one of its frames count as controls. The inner parts of
            // a control, such as the viewport of the text area, have the control as parent and are
            // skipped.
            const bool control =
                w->parentWidget() == &f || qobject_cast<Frame *>(w->parentWidget());
            // The colour strips have no fixed tooltip: theirs depends on the mode and on the
            // colour under the pointer, as the next tests show.
            if (!control || decoration.contains(w) || qobject_cast<ColorPicker *>(w))
                continue;
            QVERIFY2(!w->toolTip().isEmpty(), w->metaObject()->className());
            ++described;
        }
        // Guards against a loop that skips too much. A control added to the window or taken out of
        // it changes this number.
        QCOMPARE(described, 17);
    }

    // The same hue means different things: 0 on the upper strip stands for Base64 with Proton and
    // Quantum, but for larger text with Electron alone. Hue 350 is called red again because the
    // colour circle closes at 360.
    void stripToolTips_data()
    {
        using Mode = QRadioButton *MainWindow::*;
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("quantum");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<int>("hue");
        QTest::addColumn<QString>("tip");
        const Mode proton = &MainWindow::protonButton;
        const Mode electron = &MainWindow::electronButton;
        const Mode photon = &MainWindow::photonButton;
        // clang-format off
        QTest::newRow("Proton, Quantum, upper") << proton << true << true << 0 << "Red band: Base64, three digits per character";
        QTest::newRow("Proton, Quantum, lower") << proton << true << false << 30 << "Orange band: back from Base64 triples";
        QTest::newRow("Electron, Quantum, upper") << electron << true << true << 60 << "Yellow band: hexadecimal, two digits per character";
        QTest::newRow("Electron, Quantum, lower") << electron << true << false << 120 << "Green band: back from hexadecimal";
        QTest::newRow("Photon, Quantum, upper") << photon << true << true << 180 << "Cyan band: pack hexadecimal pairs into one symbol each";
        QTest::newRow("Photon, Quantum, lower") << photon << true << false << 240 << "Blue band: unpack symbols into hexadecimal";
        QTest::newRow("Proton, upper") << proton << false << true << 300 << "Magenta band: append a report";
        QTest::newRow("Proton, lower") << proton << false << false << 240 << "Blue band: set the text colour to blue";
        QTest::newRow("Proton, lower, red again at the end") << proton << false << false << 350 << "Red band: set the text colour to red";
        QTest::newRow("Electron, upper") << electron << false << true << 0 << "Red band: larger text";
        QTest::newRow("Electron, lower") << electron << false << false << 0 << "Red band: smaller text";
        QTest::newRow("Photon, upper") << photon << false << true << 0 << "Red band: hide the text";
        QTest::newRow("Photon, lower") << photon << false << false << 0 << "Red band: show the text";
        // clang-format on
    }
    void stripToolTips()
    {
        QFETCH(QRadioButton * MainWindow::*, mode);
        QFETCH(bool, quantum);
        QFETCH(bool, upper);
        QFETCH(int, hue);
        QFETCH(QString, tip);
        MainWindow &f = form();
        (f.*mode)->setChecked(true);
        f.quantumBox->setChecked(quantum);
        // Asks for the tip directly, without a pointer. Full saturation and brightness leave the
        // hue as the one thing that varies in the colour.
        QCOMPARE(
            f.stripToolTip(upper ? f.upperStrip : f.lowerStrip, QColor::fromHsv(hue, 255, 255)),
            tip);
    }

    void stripToolTipFollowsThePointer()
    {
        MainWindow &f = form();
        // The tooltip needs a window that is really on the screen, so the test waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        ColorPicker *strip = f.upperStrip;
        // The hues run down the height of the strip, so half of it gives 360 / 2 = 180.
        const QPoint middle(strip->width() / 2, strip->height() / 2); // cyan
        // Sent by hand because Qt creates this event only after the pointer has rested on a widget
        // for a while.
        QHelpEvent help(QEvent::ToolTip, middle, strip->mapToGlobal(middle));
        QApplication::sendEvent(strip, &help);
        // Repeats the comparison for some time, as the tip need not be there at once. The wording
        // is that of Electron with Quantum, the state of a fresh form.
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("Cyan band: hexadecimal, two digits per character"));

        // One pixel below the upper edge, where the hue is still close to 0 and the band is red.
        const QPoint top(strip->width() / 2, 1);
        // A move with no button held and no second help event: the open tip has to follow the
        // pointer by itself.
        QMouseEvent move(QEvent::MouseMove, top, strip->mapToGlobal(top), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("Red band: hexadecimal, two digits per character"));
        // The tip belongs to the whole application, not to the form, so it is taken down here and
        // not left to cleanup().
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestCipherNotices)
#include "test_cipher_notices.moc"
