/*
 * Checks that an exception thrown in an event handler ends only that handler: its text reaches the
 * message box and the event loop goes on. The tests throw from a button's click, from a timer and
 * from the clock read in the middle of Encrypt. Each replaces the message box's handler with one
 * that collects the texts, and main runs them under the program's own Application.
 */
#include "app/application.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <stdexcept>

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    // The handlers capture local variables of the tests by reference, so none may stay installed
    // once its test has returned.
    void cleanup() { MessageBox::setHandler({}); }

    void aThrowingHandlerEndsAndTheLoopGoesOn()
    {
        QStringList shown;
        MessageBox::setHandler([&](const QString &text) { shown.append(text); });
        QPushButton button(QStringLiteral("Run"));
        button.show();
        // The first click throws before it reaches the flag and the second runs through, which
        // shows that the button and its connection survived.
        int runs = 0;
        bool afterThrow = false;
        connect(&button, &QPushButton::clicked, &button, [&] {
            if (++runs == 1)
                throw std::range_error("Range check error");
            afterThrow = true;
        });

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(shown, QStringList{"Range check error"});
        QCOMPARE(runs, 1);
        QVERIFY(!button.isDown());

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QVERIFY(afterThrow);
        QCOMPARE(shown.size(), 1);
    }

    void aThrowingTimerHandlerIsReportedToo()
    {
        QStringList shown;
        MessageBox::setHandler([&](const QString &text) { shown.append(text); });
        // Fires only once the event loop runs, which QTRY_COMPARE does while it waits, so the
        // exception starts inside the loop and not in this function.
        QTimer::singleShot(0, this, [] { throw std::overflow_error("Integer overflow"); });
        QTRY_COMPARE(shown, QStringList{"Integer overflow"});
    }

    // An error raised in the middle of a real command: the clock that the
    // Quantum noise reads fails once Encrypt has locked itself, that is while
    // the Electron routine runs.
    void aFaultInsideEncryptEndsOnlyThatCommand()
    {
        QStringList shown;
        // Starts as true so that the check below also fails if the message never came. The wait
        // cursor has to be gone before the message shows.
        bool busyAtMessage = true;
        MessageBox::setHandler([&](const QString &text) {
            shown.append(text);
            busyAtMessage = QGuiApplication::overrideCursor() != nullptr;
        });
        MainWindow form;
        form.show();
        const QStringList text{"hello world", "second line"};
        form.textArea->setLines(text);
        // Differs from the 0xFFFF0000 that a completed Encrypt leaves, so a colour applied by the
        // failed command would show.
        form.textArea->setFontColor(0xFF000000);
        form.statusLine->setText("before");
        form.passwordBox->setText("password");
        QVERIFY(form.electronButton->isChecked() && form.quantumBox->isChecked());

        quantum::CipherState &s = form.cipherState();
        const auto clock = s.clock;
        // Stays empty if the clock is never read, and the comparison with the wait cursor then
        // fails.
        std::optional<Qt::CursorShape> cursorInCommand;
        // The return type is written out because the body only throws, and a type deduced from it
        // would be void.
        s.clock = [&]() -> quantum::Moment {
            cursorInCommand = QGuiApplication::overrideCursor()->shape();
            throw std::overflow_error("Integer overflow");
        };
        QTest::mouseClick(form.encryptButton, Qt::LeftButton);

        QCOMPARE(shown, QStringList{"Integer overflow"});
        QCOMPARE(cursorInCommand, Qt::WaitCursor);
        QVERIFY(!busyAtMessage);
        QVERIFY(!QGuiApplication::overrideCursor());
        // Nothing of the command's result reached the window.
        QVERIFY(form.encryptButton->isEnabled());
        QCOMPARE(form.textArea->lines(), text);
        QCOMPARE(form.textArea->fontColor(), 0xFF000000u);
        QCOMPARE(form.statusLine->text(), "before");

        // The program goes on: with the clock well again, the text goes through
        // Encrypt and Dencrypt.
        s.clock = clock;
        QTest::mouseClick(form.electronButton, Qt::LeftButton); // unlocks Encrypt
        QTest::mouseClick(form.encryptButton, Qt::LeftButton);
        QVERIFY(form.textArea->lines() != text);
        QCOMPARE(form.textArea->fontColor(), 0xFFFF0000u);
        QTest::mouseClick(form.decryptButton, Qt::LeftButton);
        QCOMPARE(form.textArea->lines(), text);
        QCOMPARE(shown.size(), 1);
    }
};

int main(int argc, char **argv)
{
    // QTEST_MAIN would make a plain QApplication, so main is written by hand to put this class in
    // its place.
    Application app(argc, argv);
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
