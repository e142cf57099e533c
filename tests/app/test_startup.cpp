#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/tform2.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void stateAfterStartUp()
    {
        TForm2 form;
        const quantum::CipherState &s = form.cipherState();
        QCOMPARE(s.byteSum, 71);
        QCOMPARE(s.residueSum, 71);
        QCOMPARE(form.fontSizeStep(), 10);
        QCOMPARE(form.paletteTarget(), TForm2::PaletteTarget::PasswordBox);
        QCOMPARE(form.savePresses(), 0);
        QCOMPARE(form.statusSummary(), QStringLiteral("Line: 25 Number of characters: 0 to 0"));
        QCOMPARE(form.languageCode(), QStringLiteral("en"));
        QVERIFY(!form.explanationShown());

        QCOMPARE(form.windowTitle(), QStringLiteral("Quantum encryption technology"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("Password"));
        QVERIFY(!form.Edit1->isMasked());
        QVERIFY(!form.Edit1->isHidden());
        QVERIFY(form.Edit1->isEnabled());
        QCOMPARE(form.Edit3->text(), QStringLiteral("File"));
        QVERIFY(!form.Edit3->isMasked());
        QCOMPARE(form.SpeedButton1->text(), QStringLiteral("Encrypt"));
        QCOMPARE(form.SpeedButton2->text(), QStringLiteral("Dencrypt"));
        QVERIFY(form.SpeedButton1->isEnabled());
        QVERIFY(form.SpeedButton2->isEnabled());
        QVERIFY(!form.RadioButton1->isChecked());
        QVERIFY(form.RadioButton2->isChecked());
        QVERIFY(!form.RadioButton3->isChecked());
        QVERIFY(form.CheckBox1->isChecked());
        // The flag is two regional indicators, four code units, then a space.
        QCOMPARE(form.CheckBox1->text(), QString::fromUtf16(u"\U0001F1FA\U0001F1F8 Quantum"));
        QVERIFY(form.ColorPicker1->isEnabled());
        QVERIFY(form.ColorPicker2->isEnabled());
        QVERIFY(form.ListBox2->isHidden());
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(form.Timer1->interval(), 3000);
        QVERIFY(form.Timer1->isSingleShot());

        QCOMPARE(form.Button3->text(), QStringLiteral("Copy"));
        QCOMPARE(form.Button4->text(), QStringLiteral("Clear"));
        QCOMPARE(form.Button5->text(), QStringLiteral("Paste"));
        QCOMPARE(form.Button6->text(), QStringLiteral("Save"));
        QCOMPARE(form.Button7->text(), QStringLiteral("Open"));
        QCOMPARE(form.RadioButton1->text(), QStringLiteral("Proton"));
        QCOMPARE(form.RadioButton2->text(), QStringLiteral("Electron"));
        QCOMPARE(form.RadioButton3->text(), QStringLiteral("Photon"));
    }

    void paletteHoldsTheLatinSet()
    {
        TForm2 form;
        QCOMPARE(form.ListBox3->count(), 76);
        QCOMPARE(form.ListBox3->item(0)->text(), QStringLiteral(" "));
        for (int i = 1; i < 76; ++i)
            QCOMPARE(form.ListBox3->item(i)->text(), QString(QChar(u'0' + i - 1)));
        QCOMPARE(form.ListBox3->itemHeight(), 16);
        QCOMPARE(form.ListBox2->itemHeight(), 20);
    }

    void memoHoldsTheSampleLines()
    {
        TForm2 form;
        const QStringList lines = form.Memo1->lines();
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines.first(), QStringLiteral("hello world "));
        QCOMPARE(lines.at(1), QString::fromUtf16(u"世界您好 "));
        QCOMPARE(lines.at(3), QString::fromUtf16(u"merhaba dünya "));
        QCOMPARE(lines.at(10), QString::fromUtf16(u"ਸਤਿ ਸ੍ਰੀ ਅਕਾਲ ਦੁਨਿਆ"));
        QCOMPARE(lines.last(), QString::fromUtf16(u"Բարեւ աշխարհ"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(lines.at(i).endsWith(u' '));
        QVERIFY(!lines.at(4).endsWith(u' '));
        QCOMPARE(form.Memo1->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form.Memo1->font().pointSize(), 11);
        QCOMPARE(form.Memo1->fontColor(), 0xFF000000u);
        // The sample text is not an edit the user can undo.
        QVERIFY(!form.Memo1->document()->isUndoAvailable());
    }

    void statusLineGreetsWithOneReadingOfTheClock()
    {
        const QDateTime before = QDateTime::currentDateTime();
        TForm2 form;
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(form.Label1->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form.Label1->font().pointSize(), 11);
        QCOMPARE(form.Label1->palette().color(QPalette::WindowText).rgba(), 0xFFA52A2Au);

        const QLocale locale = QLocale::system();
        QStringList expected;
        for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1))
            expected.append(QStringLiteral("Virtual quantum machine : ") +
                            locale.toString(t.date(), QLocale::ShortFormat) + "  " +
                            locale.toString(t.time(), QLocale::LongFormat));
        QVERIFY2(expected.contains(form.Label1->text()), qPrintable(form.Label1->text()));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
