#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/tform2.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

const QString shortPassword = QStringLiteral("Password must be long, at least three characters");

QRgb statusColor(const TForm2 &form)
{
    return form.Label1->palette().color(QPalette::WindowText).rgba();
}

} // namespace

class TestCipherCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm2> form;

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
        form = std::make_unique<TForm2>();
        form->show();
    }
    void cleanup() { form.reset(); }

    void shortPasswordOnlyShowsAMessage_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("Encrypt") << true;
        QTest::newRow("Dencrypt") << false;
    }
    void shortPasswordOnlyShowsAMessage()
    {
        QFETCH(bool, encrypt);
        TForm2 &f = *form;
        const QStringList text{"some text", "more"};
        f.Memo1->setLines(text);
        f.Edit1->setText("ab");
        f.cipherState().byteSum = 5000;
        bool keyScheduled = false;
        f.cipherState().random = [&](int) {
            keyScheduled = true;
            return 0;
        };
        f.ListBox2->show();
        (encrypt ? f.SpeedButton1 : f.SpeedButton2)->click();
        QCOMPARE(f.Label1->text(), shortPassword);
        QCOMPARE(f.Memo1->lines(), text);
        QCOMPARE(f.cipherState().byteSum, encrypt ? 5000 % 1965 : 5000 % 2022);
        QVERIFY(!keyScheduled);
        QVERIFY(f.SpeedButton1->isEnabled() && f.SpeedButton2->isEnabled());
        QVERIFY(f.Edit1->isEnabled());
        QVERIFY(!f.Timer1->isActive());
        QVERIFY(f.ListBox2->isHidden());
        QCOMPARE(f.Memo1->width(), f.width() - 70);
    }

    void encryptThenDencryptRestoresTheText_data()
    {
        QTest::addColumn<QRadioButton * TForm2::*>("button");
        QTest::addColumn<bool>("quantum");
        for (bool quantum : {false, true}) {
            const char *q = quantum ? "Quantum on" : "Quantum off";
            QTest::addRow("Proton, %s", q) << &TForm2::RadioButton1 << quantum;
            QTest::addRow("Electron, %s", q) << &TForm2::RadioButton2 << quantum;
            QTest::addRow("Photon, %s", q) << &TForm2::RadioButton3 << quantum;
        }
    }
    void encryptThenDencryptRestoresTheText()
    {
        QFETCH(QRadioButton * TForm2::*, button);
        QFETCH(bool, quantum);
        TForm2 &f = *form;
        const bool photon = button == &TForm2::RadioButton3;
        const QStringList text =
            photon ? QStringList{"Caf\u00E9 \u00FF", "", "tab\there"}
                   : QStringList{
                         QString::fromUtf16(u"tab\there \u00A0 \u2028 \uFEFF\uFFFD \U0001F600"), "",
                         "\u0416\u4E00"};
        f.Memo1->setLines(text);
        (f.*button)->setChecked(true);
        f.CheckBox1->setChecked(quantum);
        f.Edit1->setText("password");

        f.SpeedButton1->click();
        const QStringList cipher = f.Memo1->lines();
        QCOMPARE(cipher.size(), text.size());
        QVERIFY(cipher.at(0) != text.at(0));
        QVERIFY(!f.SpeedButton1->isEnabled());
        QVERIFY(f.SpeedButton2->isEnabled());
        QCOMPARE(f.Memo1->fontColor(), QRgb(0xFFFF0000));
        QCOMPARE(statusColor(f), QRgb(0xFFFF0000));
        qint64 read = 0, written = 0;
        for (int i = 0; i < text.size(); ++i) {
            read += text.at(i).size();
            written += cipher.at(i) == text.at(i) ? 0 : cipher.at(i).size();
        }
        QCOMPARE(f.Label1->text(), summary(3, read, written));

        // Deciphering finds the mode in the text whatever is checked.
        (photon ? f.RadioButton1 : f.RadioButton3)->setChecked(true);
        QSignalSpy clicks1(f.RadioButton1, &QRadioButton::clicked);
        QSignalSpy clicks2(f.RadioButton2, &QRadioButton::clicked);
        QSignalSpy clicks3(f.RadioButton3, &QRadioButton::clicked);
        f.SpeedButton2->click();
        QCOMPARE(f.Memo1->lines(), text);
        QVERIFY((f.*button)->isChecked());
        QCOMPARE(clicks1.count() + clicks2.count() + clicks3.count(), 0);
        QVERIFY(f.SpeedButton1->isEnabled());
        QVERIFY(!f.SpeedButton2->isEnabled());
        QVERIFY(!f.Edit1->isEnabled());
        QVERIFY(f.Timer1->isActive());
        QCOMPARE(f.Memo1->fontColor(), QRgb(0xFF000000));
        QCOMPARE(f.Label1->text(), summary(3, written, read));

        // One edit each: undo brings the ciphertext back.
        f.Memo1->undo();
        QCOMPARE(f.Memo1->lines(), cipher);
    }

    void dencryptOfAnEmptyTextChecksElectron()
    {
        TForm2 &f = *form;
        f.Memo1->clearLines();
        f.RadioButton3->setChecked(true);
        f.Edit1->setText("password");
        f.SpeedButton2->click();
        QVERIFY(f.RadioButton2->isChecked());
        QCOMPARE(f.Label1->text(), summary(0, 0, 0));
        QCOMPARE(f.Memo1->lineCount(), 0);
    }

    void mixedTextKeepsTheUsersMode()
    {
        TForm2 &f = *form;
        f.RadioButton3->setChecked(true);
        f.Memo1->setLines({"a\u0416"});
        f.Edit1->setText("password");
        f.SpeedButton2->click();
        QVERIFY(f.RadioButton3->isChecked());
        QCOMPARE(f.Memo1->lines(), QStringList{"a\u0416"});
        QCOMPARE(f.Label1->text(), summary(1, 2, 0));
    }

    void dencryptLocksThePasswordOnce()
    {
        TForm2 &f = *form;
        f.Memo1->setLines({"x"});
        f.Edit1->setText("password");
        f.SpeedButton2->click();
        QVERIFY(f.Timer1->isActive());
        QTest::qWait(300);
        const int left = f.Timer1->remainingTime();
        f.Edit1->setEnabled(true);
        f.SpeedButton2->click(); // a running timer keeps its interval
        QVERIFY(f.Timer1->remainingTime() <= left);
    }

    void wrongPasswordLeavesTheCiphertext()
    {
        TForm2 &f = *form;
        f.Memo1->setLines({"secret text"});
        f.Edit1->setText("password");
        f.SpeedButton1->click();
        const QStringList cipher = f.Memo1->lines();
        f.Edit1->setEnabled(true);
        f.Edit1->setText("passwort");
        f.SpeedButton2->click();
        QCOMPARE(f.Memo1->lines(), cipher);
        QCOMPARE(f.Label1->text(), summary(1, cipher.at(0).size(), 0));
        QCOMPARE(f.Memo1->fontColor(), QRgb(0xFF000000));
    }
};

QTEST_MAIN(TestCipherCommands)
#include "test_cipher_commands.moc"
