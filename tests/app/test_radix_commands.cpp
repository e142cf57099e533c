/*
 * Clicks the two colour strips of a MainWindow and checks what they do in each mode. With the
 * "Quantum" box checked the upper strip encodes the memo and the lower one decodes it, each
 * disabling itself and enabling the other. Without it they leave each other enabled and do other
 * work: a report and the font colour in Proton, the font size in Electron, hiding and showing in
 * Photon. Each test, or each data row, starts with prepare, which builds a new form, and then
 * reads the outcome through the small helpers.
 */
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// The values index the array of buttons in prepare, so their order must match it. The data tables
// carry them as int.
enum Mode { Proton, Electron, Photon };

constexpr QRgb startColor = 0xFF000000;

} // namespace

class TestRadixCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> form;

    // The form as start-up leaves it, in the given mode and "Quantum" state.
    void prepare(Mode mode, bool quantum, const QStringList &lines)
    {
        form = std::make_unique<MainWindow>();
        QRadioButton *buttons[] = {form->protonButton, form->electronButton, form->photonButton};
        // setChecked does not emit clicked, so this selects the mode without the effects of a
        // user's click.
        buttons[mode]->setChecked(true);
        form->quantumBox->setChecked(quantum);
        form->textArea->setLines(lines);
        form->textArea->setFontColor(startColor);
        // Without this, undo could go back past the lines just stored, and the test that expects
        // no undo step would find one.
        form->textArea->forgetHistory();
        // A marker: a status line that still reads "before" was not written by the command under
        // test.
        form->statusLine->setText("before");
    }

    // A negative y passes a null point, which QTest takes as the middle of the widget; otherwise
    // the click lands at that height, halfway across.
    void click(ColorPicker *picker, int y = -1)
    {
        QTest::mouseClick(picker, Qt::LeftButton, {},
                          y < 0 ? QPoint() : QPoint(picker->width() / 2, y));
    }

    QStringList memo() const { return form->textArea->lines(); }
    QString status() const { return form->statusLine->text(); }
    int fontSize() const { return form->textArea->font().pointSize(); }
    // Picker 1 is the upper strip and picker 2 the lower.
    bool picker1Enabled() const { return form->upperStrip->isEnabled(); }
    bool picker2Enabled() const { return form->lowerStrip->isEnabled(); }

private slots:
    void encodeThenDecode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QStringList>("encoded");
        QTest::addColumn<QString>("encodeStatus");
        QTest::addColumn<QString>("decodeStatus");

        // Each code unit becomes three digits in base 64, with A as 0. H is 72 = 1 * 64 + 8,
        // giving ABI; i is 105 = 1 * 64 + 41, giving ABp; é is 233 = 3 * 64 + 41, giving ADp.
        // Three characters become nine.
        QTest::newRow("Proton: three symbols per code unit")
            << int(Proton) << QStringList{"Hi", "é"} << QStringList{"ABIABp", "ADp"}
            << "Line: 2 Number of characters: 3 to 9"
            << "before";
        // H is 0x48 and i is 0x69. The kept line adds 1 to the first count and nothing to the
        // second, hence 3 to 4.
        QTest::newRow("Electron: hexadecimal, a line beyond Latin-1 kept")
            << int(Electron) << QStringList{"Hi", "世"} << QStringList{"4869", "世"}
            << "Line: 2 Number of characters: 3 to 4"
            << "before";
        // 0x003F is 63 = 0 * 64 + 63, which gives the digits A and /. The kept line counts only on
        // the left: 4 + 2 to 2 when packing, 2 + 2 to 4 when unpacking.
        QTest::newRow("Photon: packing, a line of neither kind kept")
            << int(Photon) << QStringList{"003F", "zé"} << QStringList{"A/", "zé"}
            << "Line: 2 Number of characters: 6 to 2"
            << "Line: 2 Number of characters: 4 to 4";
    }
    void encodeThenDecode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, text);
        QFETCH(QStringList, encoded);
        QFETCH(QString, encodeStatus);
        QFETCH(QString, decodeStatus);
        prepare(Mode(mode), true, text);

        click(form->upperStrip);
        QCOMPARE(memo(), encoded);
        QCOMPARE(status(), encodeStatus);
        QVERIFY(!picker1Enabled());
        QVERIFY(picker2Enabled());
        // Of the three encoders only Proton's changes the font colour.
        QCOMPARE(form->textArea->fontColor(), mode == Proton ? 0xFFF00000 : startColor);

        // Set again so that the rows expecting "before" prove that decoding wrote no status,
        // rather than finding the encoder's.
        form->statusLine->setText("before");
        click(form->lowerStrip);
        QCOMPARE(memo(), text);
        QCOMPARE(status(), decodeStatus);
        QVERIFY(picker1Enabled());
        QVERIFY(!picker2Enabled());
    }

    void aDisabledPickerIgnoresClicks()
    {
        prepare(Electron, true, {"Hi"});
        click(form->upperStrip);
        QCOMPARE(memo(), QStringList{"4869"});
        // If this click were taken, the digits would be encoded once more, into "34383639".
        click(form->upperStrip);
        QCOMPARE(memo(), QStringList{"4869"});

        click(form->lowerStrip);
        QCOMPARE(memo(), QStringList{"Hi"});
        click(form->lowerStrip);
        QCOMPARE(memo(), QStringList{"Hi"});
        QVERIFY(picker1Enabled());
        QVERIFY(!picker2Enabled());
    }

    void unlockingLetsTheSamePickerRunAgain()
    {
        prepare(Electron, true, {"Hi"});
        click(form->upperStrip);
        form->unlockRadixCommands();
        click(form->upperStrip);
        // The digits themselves are encoded this time: 4 is 0x34, 8 is 0x38, 6 is 0x36 and 9 is
        // 0x39.
        QCOMPARE(memo(), QStringList{"34383639"});
        QCOMPARE(status(), QStringLiteral("Line: 1 Number of characters: 4 to 8"));
    }

    void aConversionIsOneUndoStep()
    {
        prepare(Proton, true, {"one", "two", "three"});
        click(form->upperStrip);
        QCOMPARE(memo().first(), QStringLiteral("ABvABuABl"));
        // One undo has to bring back the three lines at once, since each was changed by the same
        // click.
        form->textArea->undo();
        QCOMPARE(memo(), (QStringList{"one", "two", "three"}));
    }

    void aTextNothingConvertsIsLeftAlone()
    {
        // Neither the character beyond Latin-1 nor the tab is converted. Both count as read and
        // none as written, so the status says 2 to 0, and no undo step may appear for an unchanged
        // text.
        prepare(Electron, true, {"世", "\t"});
        click(form->upperStrip);
        QCOMPARE(memo(), (QStringList{"世", "\t"}));
        QVERIFY(!form->textArea->isUndoAvailable());
        QCOMPARE(status(), QStringLiteral("Line: 2 Number of characters: 2 to 0"));
        QVERIFY(!picker1Enabled()); // the pickers alternate all the same
    }

    void withoutQuantumThePickersStayAndTheStatusLineKeeps_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Proton") << int(Proton);
        QTest::newRow("Electron") << int(Electron);
        QTest::newRow("Photon") << int(Photon);
    }
    void withoutQuantumThePickersStayAndTheStatusLineKeeps()
    {
        QFETCH(int, mode);
        prepare(Mode(mode), false, {"4869"});
        // The second round would do nothing if the first had disabled a strip.
        for (int i = 0; i < 2; ++i) {
            click(form->upperStrip);
            click(form->lowerStrip);
        }
        QVERIFY(picker1Enabled());
        QVERIFY(picker2Enabled());
        QCOMPARE(status(), QStringLiteral("before"));
        // Only the first line is compared, because in Proton mode the upper strip appends its
        // report below it.
        QCOMPARE(memo().first(), QStringLiteral("4869"));
    }

    void fontSizeSteps_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("sizes");
        // The step starts at 10, so the first click gives 12. After 28 the next size is 6, not 2.
        QTest::newRow("up from 10, wrapping after 28")
            << true << QList<int>{12, 14, 16, 18, 20, 22, 24, 26, 28, 6, 8, 10, 12};
        // Going down ends at 2 and continues from 30, a size the upward round leaves out.
        QTest::newRow("down from 10, wrapping after 2")
            << false << QList<int>{8, 6, 4, 2, 30, 28, 26};
    }
    void fontSizeSteps()
    {
        QFETCH(bool, up);
        QFETCH(QList<int>, sizes);
        prepare(Electron, false, {"text"});
        for (int size : sizes) {
            click(up ? form->upperStrip : form->lowerStrip);
            QCOMPARE(fontSize(), size);
        }
    }

    void bothPickersShareTheFontStep()
    {
        prepare(Electron, false, {"text"});
        click(form->upperStrip);
        click(form->upperStrip);
        QCOMPARE(fontSize(), 14);
        // The lower strip continues from the 14 the upper one reached, giving 12; a count of its
        // own would have given 8.
        click(form->lowerStrip);
        QCOMPARE(fontSize(), 12);
        QCOMPARE(form->fontSizeStep(), 12);
    }

    void hideAndShowMaskTheEditBoxes()
    {
        prepare(Photon, false, {"secret"});
        form->passwordBox->setText("password");
        click(form->upperStrip);
        // The form is never shown here, so isVisible would be false in either state; isHidden
        // tells whether the area itself was hidden.
        QVERIFY(form->textArea->isHidden());
        QVERIFY(form->passwordBox->isMasked());
        QVERIFY(form->fileNameBox->isMasked());
        QCOMPARE(memo(), QStringList{"secret"});

        click(form->lowerStrip);
        QVERIFY(!form->textArea->isHidden());
        QVERIFY(!form->passwordBox->isMasked());
        QVERIFY(!form->fileNameBox->isMasked());
        // Masking changes only how the box looks, so its text must still be there.
        QCOMPARE(form->passwordBox->text(), QStringLiteral("password"));
    }

    void fontColourFromTheSecondPicker()
    {
        prepare(Proton, false, {"text"});
        click(form->lowerStrip, form->lowerStrip->height() / 3);
        const QRgb picked = form->lowerStrip->color().rgba();
        // Without this the next comparison could pass although the click had changed nothing.
        QVERIFY(picked != startColor);
        QCOMPARE(form->textArea->fontColor(), picked);
        QCOMPARE(memo(), QStringList{"text"});
    }

    void reportIsAppended_data()
    {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QString>("summary");
        QTest::newRow("empty memo") << QStringList{} << "Line: 0 Number of characters: 0";
        QTest::newRow("two lines") << QStringList{"ab", "cde"} << "Line: 2 Number of characters: 5";
    }
    void reportIsAppended()
    {
        QFETCH(QStringList, text);
        QFETCH(QString, summary);
        prepare(Proton, false, text);
        click(form->upperStrip);

        const QStringList lines = memo();
        // The report adds five lines: one of six spaces, one that is not compared here, 74 dashes,
        // the date and time, and the summary.
        QCOMPARE(lines.size(), text.size() + 5);
        QCOMPARE(lines.mid(0, text.size()), text);
        QCOMPARE(lines.at(text.size()), QStringLiteral("      "));
        QCOMPARE(lines.at(text.size() + 2), QString(74, QChar(u'-')));
        // Day, year and time are checked by their digits; the words between them are left open, as
        // they depend on the date and perhaps the language.
        static const QRegularExpression dateLine(R"(^\d{1,2} \S.* \d{4} \S.*, \d\d:\d\d$)");
        QVERIFY2(dateLine.match(lines.at(text.size() + 3)).hasMatch(),
                 qPrintable(lines.at(text.size() + 3)));
        QCOMPARE(lines.last(), summary);
        QCOMPARE(status(), QStringLiteral("before"));
        QCOMPARE(form->textArea->fontColor(), startColor);
    }

    void aSecondReportCountsTheFirst()
    {
        prepare(Proton, false, {"ab", "cde"});
        click(form->upperStrip);
        // Added up before the second click, because a report counts what stands in the memo when
        // it is asked for. The date's length varies, so the number cannot be written down in
        // advance.
        qsizetype characters = 0;
        for (const QString &line : memo())
            characters += line.size();
        click(form->upperStrip);
        // 2 lines and the first report make 7, which the second report states; its own five bring
        // the memo to 12.
        QCOMPARE(memo().size(), 12);
        QCOMPARE(memo().last(), QStringLiteral("Line: 7 Number of characters: %1").arg(characters));
    }
};

QTEST_MAIN(TestRadixCommands)
#include "test_radix_commands.moc"
