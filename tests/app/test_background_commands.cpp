// Whole-text commands run away from the window's thread: Cancel leaves the
// text, its undo and the cipher's state as they were, and the result does not
// depend on how many threads the cipher uses.

#include "app/background_command.h"
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/progress_dialog.h"
#include "app/text_area.h"
#include "files/text_files.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <random>

namespace {

// Travels through the test tables as an int, which needs no registration with Qt's meta-type
// system, and is cast back for run.
enum Command { Encrypt, Dencrypt, Strip, Open, Paste };

// Enough lines for the cipher to cut the text into pieces for two threads.
QStringList manyLines(int count, std::uint32_t seed)
{
    // The characters are picked by UTF-16 code unit, and U+1F600 takes two of them, so its halves
    // also turn up alone or in the wrong order. The round trip has to carry those through as well.
    const QString letters = QString::fromUtf16(u"abc xyz \u00E9\u00FC \u0416\u0438 \u4E16\u754C "
                                               u"\U0001F600\u00A0");
    std::mt19937 random(seed);
    // Lengths run from 0 to 40, so empty lines occur, and average 20: 30,000 lines come to about
    // 600,000 characters. The same count and seed give the same lines.
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> pick(0, int(letters.size()) - 1);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QString line;
        for (int n = length(random); n > 0; --n)
            line += letters.at(pick(random));
        lines.append(line);
    }
    return lines;
}

// A copy of the two sums in the cipher's state, taken to compare them before and after a command
// or between two runs. QCOMPARE needs the equality operator.
struct Sums {
    qint64 byteSum;
    qint64 residueSum;
    bool operator==(const Sums &) const = default;
};

Sums sumsOf(MainWindow &form)
{
    return {form.cipherState().byteSum, form.cipherState().residueSum};
}

} // namespace

class TestBackgroundCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // Filled by the handler that initTestCase installs for the whole run, so a test that looks at
    // it clears it first.
    QStringList m_messages;

    // A form on a fixed clock, so that every run draws the same noise.
    std::unique_ptr<MainWindow> newForm()
    {
        auto form = std::make_unique<MainWindow>();
        form->cipherState().clock = [] { return quantum::Moment{46000, 0.4321}; };
        form->passwordBox->setText(QStringLiteral("correct horse"));
        form->show();
        return form;
    }

    static void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }

    // Starts a command the way a user does, by a click on its control. The command has ended or
    // been cancelled by the time the click returns, so callers read the window right after it;
    // what has to happen meanwhile must be queued beforehand.
    static void run(MainWindow &form, Command command)
    {
        switch (command) {
        case Encrypt:
            click(form.encryptButton);
            break;
        case Dencrypt:
            click(form.decryptButton);
            break;
        case Strip:
            click(form.upperStrip);
            break;
        case Open:
            form.fileNameBox->setText(QStringLiteral("letter"));
            click(form.openButton);
            break;
        case Paste:
            click(form.pasteButton);
            break;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        quantum::setTextFolder(m_folder.path());
        MessageBox::setHandler([this](const QString &text) { m_messages.append(text); });
        // Without the delay the progress dialog is already there when the tests' zero timers look
        // for it.
        setProgressDelay(0);
    }

    // Puts the process-wide settings back. The message handler captures this object and the text
    // folder is deleted with it, so neither may stay in use.
    void cleanupTestCase()
    {
        setProgressDelay(500);
        setWorkThreads(0);
        MessageBox::setHandler({});
        quantum::setTextFolder(QString());
    }

    void cancelLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("byButton"); // otherwise by Esc
        QTest::newRow("Encrypt, Esc") << int(Encrypt) << false;
        QTest::newRow("Dencrypt, Cancel button") << int(Dencrypt) << true;
        QTest::newRow("a radix strip, Esc") << int(Strip) << false;
        QTest::newRow("Open, Cancel button") << int(Open) << true;
        QTest::newRow("a large Paste, Esc") << int(Paste) << false;
    }
    void cancelLeavesEverythingAsItWas()
    {
        QFETCH(int, command);
        QFETCH(bool, byButton);
        m_messages.clear();
        // The four texts come from different seeds, so one that slipped in from the file or the
        // clipboard would not pass for the text on show. The file and the clipboard are filled for
        // each row, whichever command it runs.
        const QStringList first = manyLines(50, 1);
        const QStringList text = manyLines(30'000, 2);
        QVERIFY(!quantum::writeTextFile(QStringLiteral("letter"), manyLines(40'000, 3)));
        QGuiApplication::clipboard()->setText(manyLines(20'000, 4).join(u'\n'));
        const auto form = newForm();
        // Two texts are set one after the other so that there is a step to undo: after a cancelled
        // command, one undo must lead from the second back to the first. For Dencrypt, the Encrypt
        // below adds a step, and one undo leads back to the plain text.
        form->textArea->setLines(first);
        form->textArea->setLines(text);
        if (command == Dencrypt) { // a ciphertext to decipher, and its step to undo
            run(*form, Encrypt);
            QVERIFY(form->textArea->lines() != text);
        }
        const QStringList before = form->textArea->lines();
        const Sums sums = sumsOf(*form);
        const QString status = form->statusLine->text();
        const bool encryptEnabled = form->encryptButton->isEnabled();

        bool shown = false;
        // Queued before the command starts and run by the event loop that turns while it works.
        // The result leaves through a flag because a failed QVERIFY in here would return from the
        // lambda only, not from the test.
        QTimer::singleShot(0, form.get(), [&] {
            auto *dialog = form->findChild<ProgressDialog *>();
            shown = dialog && dialog->isVisible();
            if (!dialog)
                return;
            if (byButton)
                click(dialog->cancelButton());
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        run(*form, Command(command));
        QVERIFY(shown);
        QVERIFY(!form->findChild<ProgressDialog *>());
        QCOMPARE(form->textArea->lines(), before);
        QCOMPARE(sumsOf(*form), sums);
        QCOMPARE(form->statusLine->text(), status);
        QCOMPARE(form->encryptButton->isEnabled(), encryptEnabled);
        QCOMPARE(m_messages, QStringList());
        QVERIFY(!QGuiApplication::overrideCursor());

        // The history is as it was: one step back, and nothing to redo.
        QVERIFY(!form->textArea->isRedoAvailable());
        form->textArea->undo();
        QCOMPARE(form->textArea->lines(), command == Dencrypt ? text : first);
    }

    // While a command runs, the window takes no input: no other command starts.
    void noOtherCommandRunsMeanwhile()
    {
        const auto form = newForm();
        const QStringList text = manyLines(30'000, 5);
        form->textArea->setLines(text);
        bool shown = false;
        QTimer::singleShot(0, form.get(), [&] {
            auto *dialog = form->findChild<ProgressDialog *>();
            shown = dialog != nullptr;
            // Clear would empty the text and Dencrypt would add a step of its own, so the line
            // count and the single undo after the run show whether either click got through.
            click(form->clearButton);
            click(form->decryptButton);
        });
        run(*form, Encrypt);
        QVERIFY(shown);
        QCOMPARE(form->textArea->lineCount(), text.size());
        // One step must lead back to the plain text; had a second command run after Encrypt, it
        // would not.
        form->textArea->undo();
        QCOMPARE(form->textArea->lines(), text);
    }

    void theResultDoesNotDependOnTheThreads_data()
    {
        QTest::addColumn<bool>("quantum");
        // A pointer to a member, because the table is filled before the forms exist. Each form
        // made later applies it to itself to find its own button.
        QTest::addColumn<QRadioButton * MainWindow::*>("mode");
        QTest::newRow("Electron, Quantum off") << false << &MainWindow::electronButton;
        QTest::newRow("Proton, Quantum off") << false << &MainWindow::protonButton;
        QTest::newRow("Electron, Quantum on") << true << &MainWindow::electronButton;
    }
    void theResultDoesNotDependOnTheThreads()
    {
        QFETCH(bool, quantum);
        QFETCH(QRadioButton * MainWindow::*, mode);
        setProgressDelay(500);
        const QStringList text = manyLines(30'000, 6);
        QStringList cipher[2];
        Sums afterEncrypt[2];
        Sums afterDencrypt[2];
        // The results for one thread go to index 0 and those for two to index 1. A new form for
        // each pass starts both from the same cipher state.
        for (int threads : {1, 2}) {
            setWorkThreads(threads);
            const auto form = newForm();
            (form.get()->*mode)->setChecked(true);
            form->quantumBox->setChecked(quantum);
            form->textArea->setLines(text);
            run(*form, Encrypt);
            cipher[threads - 1] = form->textArea->lines();
            afterEncrypt[threads - 1] = sumsOf(*form);
            run(*form, Dencrypt);
            // The text must survive Encrypt and Dencrypt with either number of threads, Quantum on
            // or off.
            QCOMPARE(form->textArea->lines(), text);
            afterDencrypt[threads - 1] = sumsOf(*form);
        }
        setWorkThreads(0);
        setProgressDelay(0);
        // Guards against a command that did nothing, which would pass the round trip and the
        // comparisons. With Quantum on, the ciphertexts are not compared with each other, only the
        // sums.
        QVERIFY(cipher[0] != text);
        if (!quantum)
            QCOMPARE(cipher[1], cipher[0]);
        QCOMPARE(afterEncrypt[1], afterEncrypt[0]);
        QCOMPARE(afterDencrypt[1], afterDencrypt[0]);
    }
};

QTEST_MAIN(TestBackgroundCommands)
#include "test_background_commands.moc"
