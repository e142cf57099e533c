/*
 * Builds a MainWindow without showing it or giving it input, and compares its state with what a
 * user should find at the start. Each test makes its own window, so none depends on another. The
 * checks cover the cipher state and captions, the character palette, the sample text with its
 * font, and the greeting in the status line, which holds the current time and is therefore
 * compared with a range of possible texts.
 */
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/text_area.h"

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
        MainWindow form;
        const quantum::CipherState &s = form.cipherState();
        QCOMPARE(s.byteSum, 71);
        QCOMPARE(s.residueSum, 71);
        QCOMPARE(form.fontSizeStep(), 10);
        QCOMPARE(form.paletteTarget(), MainWindow::PaletteTarget::PasswordBox);
        QCOMPARE(form.savePresses(), 0);
        // The 25 is the number of sample lines that the text area starts with; no conversion has
        // been counted yet, hence 0 to 0.
        QCOMPARE(form.statusSummary(), QStringLiteral("Line: 25 Number of characters: 0 to 0"));
        QCOMPARE(form.languageCode(), QStringLiteral("en"));
        QVERIFY(!form.explanationShown());

        QCOMPARE(form.windowTitle(), QStringLiteral("Quantum encryption technology"));
        QCOMPARE(form.passwordBox->text(), QStringLiteral("Password"));
        QVERIFY(!form.passwordBox->isMasked());
        // The window is not shown, so isVisible would be false for its controls; isHidden is true
        // only for those hidden on purpose, such as the file list below.
        QVERIFY(!form.passwordBox->isHidden());
        QVERIFY(form.passwordBox->isEnabled());
        QCOMPARE(form.fileNameBox->text(), QStringLiteral("File"));
        QVERIFY(!form.fileNameBox->isMasked());
        QCOMPARE(form.encryptButton->text(), QStringLiteral("Encrypt"));
        QCOMPARE(form.decryptButton->text(), QStringLiteral("Dencrypt"));
        QVERIFY(form.encryptButton->isEnabled());
        QVERIFY(form.decryptButton->isEnabled());
        QVERIFY(!form.protonButton->isChecked());
        QVERIFY(form.electronButton->isChecked());
        QVERIFY(!form.photonButton->isChecked());
        QVERIFY(form.quantumBox->isChecked());
        // The flag is two regional indicators, four code units, then a space.
        QCOMPARE(form.quantumBox->text(), QString::fromUtf16(u"\U0001F1FA\U0001F1F8 Quantum"));
        QVERIFY(form.upperStrip->isEnabled());
        QVERIFY(form.lowerStrip->isEnabled());
        QVERIFY(form.fileList->isHidden());
        // The timer is set up but must not run yet. Once started it fires a single time, after
        // three seconds.
        QVERIFY(!form.passwordLockTimer->isActive());
        QCOMPARE(form.passwordLockTimer->interval(), 3000);
        QVERIFY(form.passwordLockTimer->isSingleShot());

        QCOMPARE(form.copyButton->text(), QStringLiteral("Copy"));
        QCOMPARE(form.clearButton->text(), QStringLiteral("Clear"));
        QCOMPARE(form.pasteButton->text(), QStringLiteral("Paste"));
        QCOMPARE(form.saveButton->text(), QStringLiteral("Save"));
        QCOMPARE(form.openButton->text(), QStringLiteral("Open"));
        QCOMPARE(form.protonButton->text(), QStringLiteral("Proton"));
        QCOMPARE(form.electronButton->text(), QStringLiteral("Electron"));
        QCOMPARE(form.photonButton->text(), QStringLiteral("Photon"));
    }

    void paletteHoldsTheLatinSet()
    {
        MainWindow form;
        QCOMPARE(form.paletteList->count(), 76);
        QCOMPARE(form.paletteList->item(0)->text(), QStringLiteral(" "));
        // A space comes first, then the characters in code order from '0'. Item 1 is '0', item 18
        // is 'A' (48 + 17 = 65) and item 75 is 'z' (48 + 74 = 122), so punctuation between digits
        // and letters is included.
        for (int i = 1; i < 76; ++i)
            QCOMPARE(form.paletteList->item(i)->text(), QString(QChar(u'0' + i - 1)));
        QCOMPARE(form.paletteList->itemHeight(), 16);
        QCOMPARE(form.fileList->itemHeight(), 20);
    }

    void textAreaHoldsTheSampleLines()
    {
        MainWindow form;
        const QStringList lines = form.textArea->lines();
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines.first(), QStringLiteral("hello world "));
        QCOMPARE(lines.at(1), QString::fromUtf16(u"世界您好 "));
        QCOMPARE(lines.at(3), QString::fromUtf16(u"merhaba dünya "));
        QCOMPARE(lines.at(10), QString::fromUtf16(u"ਸਤਿ ਸ੍ਰੀ ਅਕਾਲ ਦੁਨਿਆ"));
        QCOMPARE(lines.last(), QString::fromUtf16(u"Բարեւ աշխարհ"));
        // The first four lines end with a space and the fifth does not, so the sample text must be
        // stored without trimming.
        for (int i = 0; i < 4; ++i)
            QVERIFY(lines.at(i).endsWith(u' '));
        QVERIFY(!lines.at(4).endsWith(u' '));
        QCOMPARE(form.textArea->font().family(), QStringLiteral("Tahoma"));
        // The font starts at 11 points although the font size step starts at 10, so the two are
        // separate values.
        QCOMPARE(form.textArea->font().pointSize(), 11);
        QCOMPARE(form.textArea->fontColor(), 0xFF000000u);
        // The sample text is not an edit the user can undo.
        QVERIFY(!form.textArea->isUndoAvailable());
    }

    void statusLineGreetsWithOneReadingOfTheClock()
    {
        // The window reads the clock somewhere between these two readings, so its greeting must
        // match a second in that span.
        const QDateTime before = QDateTime::currentDateTime();
        MainWindow form;
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(form.statusLine->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form.statusLine->font().pointSize(), 11);
        QCOMPARE(form.statusLine->palette().color(QPalette::WindowText).rgba(), 0xFFA52A2Au);

        const QLocale locale = QLocale::system();
        QStringList expected;
        // Lists the greeting for each second of the span, with one more at either end. With
        // readings at 12:00:59.9 and 12:01:00.2 the candidates are 12:00:58, 12:00:59 and
        // 12:01:00. Date and time come from the same t, so a greeting that joined the old date to
        // a time after midnight would match none of them.
        for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1))
            expected.append(QStringLiteral("Virtual quantum machine : ") +
                            locale.toString(t.date(), QLocale::ShortFormat) + "  " +
                            locale.toString(t.time(), QLocale::LongFormat));
        QVERIFY2(expected.contains(form.statusLine->text()), qPrintable(form.statusLine->text()));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
