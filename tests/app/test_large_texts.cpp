// Large texts through every command that works on the whole text, clicked on
// the window: the cipher in each mode, the colour strips in each mode, Save and
// Open. The sizes are a tenth of those that bench/large_text_bench times.

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/tform2.h"
#include "files/text_files.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Printable Latin-1 and spaces, which every mode and every strip takes.
QString latin1Line(QRandomGenerator &random, qsizetype length)
{
    QString line(length, Qt::Uninitialized);
    for (QChar &c : line)
        c = random.bounded(8) == 0 ? QChar(u' ') : QChar(char16_t(random.bounded(0x21, 0x100)));
    return line;
}

QStringList latin1Lines(qsizetype count, int shortest, int longest)
{
    QRandomGenerator random(20240601);
    QStringList lines;
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        lines.append(latin1Line(random, random.bounded(shortest, longest + 1)));
    return lines;
}

} // namespace

class TestLargeTexts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_messages;
    std::unique_ptr<TForm2> m_form;

    QStringList memo() const { return m_form->Memo1->lines(); }

    // A click, and the repaint that follows it.
    void click(QWidget *control)
    {
        QTest::mouseClick(control, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        quantum::setTextFolder(m_dir.path());
        MessageBox::setHandler([this](const QString &text) { m_messages.append(text); });
    }

    void cleanupTestCase()
    {
        MessageBox::setHandler({});
        quantum::setTextFolder(QString());
    }

    void everyCommandTakesTheText_data()
    {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("enciphered"); // false: too long a line for the cipher

        QTest::newRow("100,000 short lines") << latin1Lines(100'000, 0, 12) << false << true;
        QTest::newRow("a line of 1,000,000 code units")
            << latin1Lines(1, 1'000'000, 1'000'000) << false << false;
        QTest::newRow("a 1 MB paste") << latin1Lines(6'000, 40, 120) << true << true;
    }
    void everyCommandTakesTheText()
    {
        QFETCH(QStringList, text);
        QFETCH(bool, pasted);
        QFETCH(bool, enciphered);
        m_messages.clear();
        m_form = std::make_unique<TForm2>();
        TForm2 &form = *m_form;
        form.show();
        form.Edit1->setText(QStringLiteral("seventeen letters"));
        if (pasted) {
            QGuiApplication::clipboard()->setText(text.join(u'\n'));
            click(form.Button4);
            click(form.Button5);
        } else {
            form.Memo1->setLines(text);
        }
        QCOMPARE(memo(), text);

        for (QRadioButton *mode : {form.RadioButton1, form.RadioButton2, form.RadioButton3}) {
            click(mode);
            click(form.SpeedButton1);
            const QStringList cipher = memo();
            QCOMPARE(cipher.size(), text.size());
            QCOMPARE(cipher != text, enciphered);
            click(form.SpeedButton2);
            QVERIFY2(memo() == text, qPrintable(mode->text()));
        }

        // Proton's pair; Electron's hexadecimal, packed and unpacked by Photon's.
        const struct {
            QRadioButton *mode;
            ColorPicker *strip;
            bool restores;
        } strips[] = {
            {form.RadioButton1, form.ColorPicker1, false},
            {form.RadioButton1, form.ColorPicker2, true},
            {form.RadioButton2, form.ColorPicker1, false},
            {form.RadioButton3, form.ColorPicker1, false},
            {form.RadioButton3, form.ColorPicker2, false},
            {form.RadioButton2, form.ColorPicker2, true},
        };
        for (const auto &step : strips) {
            click(step.mode);
            click(step.strip);
            QCOMPARE(memo().size(), text.size());
            QCOMPARE(memo() == text, step.restores);
        }

        form.Edit3->setText(QStringLiteral("large"));
        click(form.Button6);
        QVERIFY(quantum::textFileExists(QStringLiteral("large")));
        click(form.Button4);
        QCOMPARE(form.Memo1->lineCount(), 0);
        click(form.Button7);
        QCOMPARE(memo(), text);
        QVERIFY(QFile::remove(quantum::textFilePath(QStringLiteral("large"))));

        QCOMPARE(m_messages, QStringList());
        QVERIFY(!QGuiApplication::overrideCursor());
        m_form.reset();
    }
};

QTEST_MAIN(TestLargeTexts)
#include "test_large_texts.moc"
