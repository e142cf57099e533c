// Large texts through every command that works on the whole text, clicked on
// the window: the cipher in each mode, the colour strips in each mode, Save and
// Open. The sizes are a tenth of those that bench/large_text_bench times.

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/text_area.h"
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
    // The upper bound of bounded is exclusive, so the codes drawn run from 0x21 to 0xFF, with one
    // character in eight a space. Neither LF nor CR can come out, so a text joined with LF and
    // pasted splits back into the same lines.
    for (QChar &c : line)
        c = random.bounded(8) == 0 ? QChar(u' ') : QChar(char16_t(random.bounded(0x21, 0x100)));
    return line;
}

QStringList latin1Lines(qsizetype count, int shortest, int longest)
{
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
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
    // Filled by the handler set in initTestCase. The test empties it at the start of a row and
    // takes out each message it expects, so what is left over counts as a failure.
    QStringList m_messages;
    std::unique_ptr<MainWindow> m_form;

    QStringList memo() const { return m_form->textArea->lines(); }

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
        // The handler captured this test object, so it is taken away before the object is
        // destroyed.
        MessageBox::setHandler({});
        quantum::setTextFolder(QString());
    }

    void everyCommandTakesTheText_data()
    {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("enciphered"); // false: too long a line for the cipher

        // Lengths include both ends, 0 to 12, so this text also holds empty lines.
        QTest::newRow("100,000 short lines") << latin1Lines(100'000, 0, 12) << false << true;
        QTest::newRow("a line of 1,000,000 code units")
            << latin1Lines(1, 1'000'000, 1'000'000) << false << false;
        // The lengths average 80, so 6,000 lines make about 480,000 code units, some 960 kB at two
        // bytes each.
        QTest::newRow("a 1 MB paste") << latin1Lines(6'000, 40, 120) << true << true;
    }
    void everyCommandTakesTheText()
    {
        QFETCH(QStringList, text);
        QFETCH(bool, pasted);
        QFETCH(bool, enciphered);
        m_messages.clear();
        m_form = std::make_unique<MainWindow>();
        MainWindow &form = *m_form;
        form.show();
        form.passwordBox->setText(QStringLiteral("seventeen letters"));
        if (pasted) {
            QGuiApplication::clipboard()->setText(text.join(u'\n'));
            // The window starts with sample lines in the text area; without this click the paste
            // would be mixed with them.
            click(form.clearButton);
            click(form.pasteButton);
        } else {
            form.textArea->setLines(text);
        }
        QCOMPARE(memo(), text);

        // Decrypting at the end of each pass puts the original text back, so the next mode starts
        // from the same lines.
        for (QRadioButton *mode : {form.protonButton, form.electronButton, form.photonButton}) {
            click(mode);
            click(form.encryptButton);
            const QStringList cipher = memo();
            QCOMPARE(cipher.size(), text.size());
            QCOMPARE(cipher != text, enciphered);
            // A line left as it was is told about, once.
            QCOMPARE(m_messages.size(), enciphered ? 0 : 1);
            // takeFirst also empties the list, so the next mode's count starts from nothing, and a
            // message from decrypting would show up there or in the last comparison.
            if (!enciphered)
                QVERIFY(m_messages.takeFirst().contains(QStringLiteral("too long")));
            click(form.decryptButton);
            QVERIFY2(memo() == text, qPrintable(mode->text()));
        }

        // Proton's pair; Electron's hexadecimal, packed and unpacked by Photon's.
        const struct {
            QRadioButton *mode;
            ColorPicker *strip;
            // Whether the memo equals the original text after this step.
            bool restores;
        } strips[] = {
            {form.protonButton, form.upperStrip, false},
            {form.protonButton, form.lowerStrip, true},
            {form.electronButton, form.upperStrip, false},
            {form.photonButton, form.upperStrip, false},
            {form.photonButton, form.lowerStrip, false},
            {form.electronButton, form.lowerStrip, true},
        };
        // The steps form a chain, each working on what the one before left, so their order
        // matters. For "Hi" Proton's upper strip gives "ABIABp" and its lower strip gives "Hi"
        // back; Electron's upper strip then gives "4869", which Photon's pair packs and unpacks
        // before Electron's lower strip restores "Hi".
        for (const auto &step : strips) {
            click(step.mode);
            click(step.strip);
            QCOMPARE(memo().size(), text.size());
            QCOMPARE(memo() == text, step.restores);
        }

        form.fileNameBox->setText(QStringLiteral("large"));
        click(form.saveButton);
        QVERIFY(quantum::textFileExists(QStringLiteral("large")));
        // Emptying the area first proves that the lines compared below were read from the file.
        click(form.clearButton);
        QCOMPARE(form.textArea->lineCount(), 0);
        click(form.openButton);
        QCOMPARE(memo(), text);
        // Every row saves under the same name; a file left here would let the next row's existence
        // check pass without a save.
        QVERIFY(QFile::remove(quantum::textFilePath(QStringLiteral("large"))));

        QCOMPARE(m_messages, QStringList());
        // Qt keeps override cursors on a stack for the whole application, so one left behind would
        // outlast the command that set it.
        QVERIFY(!QGuiApplication::overrideCursor());
        m_form.reset();
    }
};

QTEST_MAIN(TestLargeTexts)
#include "test_large_texts.moc"
