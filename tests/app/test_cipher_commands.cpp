/*
 * Drives the Encrypt and Dencrypt buttons of a shown MainWindow and compares the text, the status
 * line, the checked mode, the font colour and the enabled state of the controls afterwards. A test
 * fills the text area and the password box, clicks, and often feeds the ciphertext of the first
 * click to the second. The window and the message list are renewed around a test function or data
 * row, so locks, timers and cipher state do not carry over.
 */
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Compared word for word with the status line, so a change of wording in the application has to be
// repeated here.
const QString shortPassword = QStringLiteral("Password must be long, at least three characters");

QRgb statusColor(const MainWindow &form)
{
    return form.statusLine->palette().color(QPalette::WindowText).rgba();
}

} // namespace

class TestCipherCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    QStringList m_messages;

    // The expected status of a finished command. A line the command leaves unchanged adds its
    // length to read but nothing to written.
    QString summary(int lines, qint64 read, qint64 written)
    {
        return QStringLiteral("Line: %1 Number of characters: %2 to %3")
            .arg(lines)
            .arg(read)
            .arg(written);
    }

private slots:
    void init()
    {
        m_messages.clear();
        // Set before the window exists and removed after it is gone, so messages from its
        // constructor and destructor are caught as well.
        MessageBox::setHandler([this](const QString &text) { m_messages.append(text); });
        form = std::make_unique<MainWindow>();
        form->show();
    }
    void cleanup()
    {
        form.reset();
        MessageBox::setHandler({});
    }

    void shortPasswordOnlyShowsAMessage_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("Encrypt") << true;
        QTest::newRow("Dencrypt") << false;
    }
    // "ab" is one character short of the minimum. The refusal still has side effects that are
    // checked here: byteSum is reduced, the file list is hidden and the text area gets its full
    // width.
    void shortPasswordOnlyShowsAMessage()
    {
        QFETCH(bool, encrypt);
        MainWindow &f = *form;
        const QStringList text{"some text", "more"};
        f.textArea->setLines(text);
        f.passwordBox->setText("ab");
        // The two commands reduce by different moduli, so the remainder tells which one ran: 5000
        // % 1965 = 1070 for Encrypt, 5000 % 2022 = 956 for Dencrypt.
        f.cipherState().byteSum = 5000;
        bool keyScheduled = false;
        // Replaces the random source to notice a draw from it; a refused password must not get
        // that far.
        f.cipherState().random = [&](int) {
            keyScheduled = true;
            return 0;
        };
        // Shown first, otherwise the check that the command hides the list would prove nothing.
        f.fileList->show();
        (encrypt ? f.encryptButton : f.decryptButton)->click();
        QCOMPARE(f.statusLine->text(), shortPassword);
        QCOMPARE(f.textArea->lines(), text);
        QCOMPARE(f.cipherState().byteSum, encrypt ? 5000 % 1965 : 5000 % 2022);
        QVERIFY(!keyScheduled);
        QVERIFY(f.encryptButton->isEnabled() && f.decryptButton->isEnabled());
        QVERIFY(f.passwordBox->isEnabled());
        QVERIFY(!f.passwordLockTimer->isActive());
        QVERIFY(f.fileList->isHidden());
        QCOMPARE(f.textArea->width(), f.width() - 70);
    }

    void encryptThenDencryptRestoresTheText_data()
    {
        // The column holds pointers to members because the data function runs before init(), when
        // there is no form whose buttons could be named.
        QTest::addColumn<QRadioButton * MainWindow::*>("button");
        QTest::addColumn<bool>("quantum");
        for (bool quantum : {false, true}) {
            const char *q = quantum ? "Quantum on" : "Quantum off";
            QTest::addRow("Proton, %s", q) << &MainWindow::protonButton << quantum;
            QTest::addRow("Electron, %s", q) << &MainWindow::electronButton << quantum;
            QTest::addRow("Photon, %s", q) << &MainWindow::photonButton << quantum;
        }
    }
    void encryptThenDencryptRestoresTheText()
    {
        QFETCH(QRadioButton * MainWindow::*, button);
        QFETCH(bool, quantum);
        MainWindow &f = *form;
        const bool photon = button == &MainWindow::photonButton;
        // Photon gets characters up to U+00FF. The other modes also get a line separator, a byte
        // order mark and a surrogate pair, which must come back within the same line. The empty
        // line in the middle has to survive too.
        const QStringList text =
            photon ? QStringList{"Caf\u00E9 \u00FF", "", "tab\there"}
                   : QStringList{
                         QString::fromUtf16(u"tab\there \u00A0 \u2028 \uFEFF\uFFFD \U0001F600"), "",
                         "\u0416\u4E00"};
        f.textArea->setLines(text);
        (f.*button)->setChecked(true);
        f.quantumBox->setChecked(quantum);
        f.passwordBox->setText("password");

        f.encryptButton->click();
        const QStringList cipher = f.textArea->lines();
        QCOMPARE(cipher.size(), text.size());
        QVERIFY(cipher.at(0) != text.at(0));
        QVERIFY(!f.encryptButton->isEnabled());
        QVERIFY(f.decryptButton->isEnabled());
        QCOMPARE(f.textArea->fontColor(), QRgb(0xFFFF0000));
        QCOMPARE(statusColor(f), QRgb(0xFFFF0000));
        qint64 read = 0, written = 0;
        for (int i = 0; i < text.size(); ++i) {
            read += text.at(i).size();
            // The empty line stays as it is and counts 0. For Photon, read is 6 + 0 + 8 = 14.
            written += cipher.at(i) == text.at(i) ? 0 : cipher.at(i).size();
        }
        QCOMPARE(f.statusLine->text(), summary(3, read, written));

        // Deciphering finds the mode in the text whatever is checked.
        (photon ? f.protonButton : f.photonButton)->setChecked(true);
        // setChecked() does not emit clicked(), so a count of 0 shows that Dencrypt switched the
        // mode without simulating a click.
        QSignalSpy clicks1(f.protonButton, &QRadioButton::clicked);
        QSignalSpy clicks2(f.electronButton, &QRadioButton::clicked);
        QSignalSpy clicks3(f.photonButton, &QRadioButton::clicked);
        f.decryptButton->click();
        QCOMPARE(f.textArea->lines(), text);
        QVERIFY((f.*button)->isChecked());
        QCOMPARE(clicks1.count() + clicks2.count() + clicks3.count(), 0);
        QVERIFY(f.encryptButton->isEnabled());
        QVERIFY(!f.decryptButton->isEnabled());
        QVERIFY(!f.passwordBox->isEnabled());
        QVERIFY(f.passwordLockTimer->isActive());
        QCOMPARE(f.textArea->fontColor(), QRgb(0xFF000000));
        // The same two sums with their roles exchanged, since Dencrypt reads what Encrypt wrote.
        QCOMPARE(f.statusLine->text(), summary(3, written, read));

        // One edit each: undo brings the ciphertext back.
        f.textArea->undo();
        QCOMPARE(f.textArea->lines(), cipher);
    }

    // No line at all, which differs from one empty line: lineCount() is 0 before and after, and
    // the mode changes from Photon to Electron.
    void dencryptOfAnEmptyTextChecksElectron()
    {
        MainWindow &f = *form;
        f.textArea->clearLines();
        f.photonButton->setChecked(true);
        f.passwordBox->setText("password");
        f.decryptButton->click();
        QVERIFY(f.electronButton->isChecked());
        QCOMPARE(f.statusLine->text(), summary(0, 0, 0));
        QCOMPARE(f.textArea->lineCount(), 0);
    }

    // Unlike an empty text, this line leaves the checked mode alone. Its two characters are read,
    // none is written.
    void mixedTextKeepsTheUsersMode()
    {
        MainWindow &f = *form;
        f.photonButton->setChecked(true);
        f.textArea->setLines({"a\u0416"});
        f.passwordBox->setText("password");
        f.decryptButton->click();
        QVERIFY(f.photonButton->isChecked());
        QCOMPARE(f.textArea->lines(), QStringList{"a\u0416"});
        QCOMPARE(f.statusLine->text(), summary(1, 2, 0));
    }

    void dencryptLocksThePasswordOnce()
    {
        MainWindow &f = *form;
        f.textArea->setLines({"x"});
        f.passwordBox->setText("password");
        f.decryptButton->click();
        QVERIFY(f.passwordLockTimer->isActive());
        // Lets the timer run down a little; a restart would lift remainingTime() above the value
        // read next.
        QTest::qWait(300);
        const int left = f.passwordLockTimer->remainingTime();
        f.passwordBox->setEnabled(true);
        f.decryptButton->click(); // a running timer keeps its interval
        QVERIFY(f.passwordLockTimer->remainingTime() <= left);
    }

    // The passwords differ in the last letter. The text area turns black although no line was
    // deciphered, and the count of characters written is 0.
    void wrongPasswordLeavesTheCiphertext()
    {
        MainWindow &f = *form;
        f.textArea->setLines({"secret text"});
        f.passwordBox->setText("password");
        f.encryptButton->click();
        const QStringList cipher = f.textArea->lines();
        f.passwordBox->setEnabled(true);
        f.passwordBox->setText("passwort");
        f.decryptButton->click();
        QCOMPARE(f.textArea->lines(), cipher);
        QCOMPARE(f.statusLine->text(), summary(1, cipher.at(0).size(), 0));
        QCOMPARE(f.textArea->fontColor(), QRgb(0xFF000000));
        QCOMPARE(m_messages.size(), 1); // the notice is tested with the others
    }
};

QTEST_MAIN(TestCipherCommands)
#include "test_cipher_commands.moc"
