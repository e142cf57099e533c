/*
 * Presses Enter in the password and file-name boxes of a MainWindow and checks the modular power
 * that comes out. The box that gets the key press supplies the exponent, the other one the base,
 * and the result replaces the base. A message handler set once for the whole run appends to one
 * shared list, which is emptied before a new window is built for the next test function or data
 * row. Expectations therefore start from a fresh form with no message counted.
 */
#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "calculator/modular_power.h"

#include <QLabel>
#include <QTest>

#include <memory>

class TestCalculatorCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> m_form;
    // Filled by the handler from initTestCase() and emptied by init(), so a comparison covers one
    // test function or one data row.
    QStringList m_messages;

    MainWindow &form() { return *m_form; }

    QRgb labelColor() const
    {
        return m_form->statusLine->palette().color(QPalette::WindowText).rgba();
    }

private slots:
    void initTestCase()
    {
        // Once is enough: the lambda holds the test object, which outlives the windows that init()
        // and cleanup() replace.
        MessageBox::setHandler([this](const QString &text) { m_messages.append(text); });
    }

    void init()
    {
        // Emptied before the window is built, so a message from the constructor would be counted
        // too.
        m_messages.clear();
        m_form = std::make_unique<MainWindow>();
    }

    void cleanup() { m_form.reset(); }

    // The empty function drops the lambda together with the pointer to this test object.
    void cleanupTestCase() { MessageBox::setHandler({}); }

    void enterComputesIntoTheOtherBox_data()
    {
        QTest::addColumn<QString>("passwordText");
        QTest::addColumn<QString>("fileNameText");
        QTest::addColumn<bool>("inPasswordBox"); // otherwise in fileNameBox
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("status");

        // The base is the value of the box without the key press: "File" counts as 581, "abc" as
        // 789.
        const auto row = [](const char *name, const QString &passwordText,
                            const QString &fileNameText, bool inPasswordBox, const QString &result,
                            qint64 base, qint64 exponent) {
            QTest::newRow(name) << passwordText << fileNameText << inPasswordBox
                                << int(Qt::Key_Return) << result
                                << QStringLiteral("Basic %1 ^ %2 mod Prime 56789123 = %3")
                                       .arg(base)
                                       .arg(exponent)
                                       .arg(result);
        };
        row("2 ^ 10, Enter in the password box", "10", "2", true, "1024", 2, 10);
        row("2 ^ 100, Enter in the file-name box", "2", "100", false, "55623676", 2, 100);
        row("3 ^ 5", "5", "3", true, "243", 3, 5);
        row("File ^ abc", "abc", "File", true, "16223966", 581, 789);
        row("empty exponent", "", "File", true, "1", 581, 0);
        row("empty base", "7", "", true, "0", 0, 7);
        // Eight characters count, so "123456789" is read as 12345678, which makes exponent and
        // base equal.
        row("nine characters count eight", "123456789", "12345678", true, "40489127", 12345678,
            12345678);
        // The slash counts as the digit -1 and a negative result keeps its sign: "/5" is -1 * 10 +
        // 5 = -5, and its cube is -125.
        row("slash ^ 1", "1", "/", true, "-1", -1, 1);
        row("slash ^ 2", "2", "/", true, "1", -1, 2);
        row("slash five ^ 3", "/5", "3", false, "-125", -5, 3);
        row("the prime ^ 1", "56789123", "1", false, "0", 56789123, 1);
        // Both operands exceed the modulus, and the product of two such numbers, nearly 10^16,
        // needs more than 32 bits.
        row("largest operands", "99999999", "99999999", true, "21949413", 99999999, 99999999);
        // Written out in full because row() fixes the key to Return.
        QTest::newRow("keypad Enter counts too") << "10"
                                                 << "2" << true << int(Qt::Key_Enter) << "1024"
                                                 << "Basic 2 ^ 10 mod Prime 56789123 = 1024";
    }
    void enterComputesIntoTheOtherBox()
    {
        QFETCH(QString, passwordText);
        QFETCH(QString, fileNameText);
        QFETCH(bool, inPasswordBox);
        QFETCH(int, key);
        QFETCH(QString, result);
        QFETCH(QString, status);
        form().passwordBox->setText(passwordText);
        form().fileNameBox->setText(fileNameText);
        EditBox *box = inPasswordBox ? form().passwordBox : form().fileNameBox;
        // A real keypad Enter arrives with KeypadModifier, so the simulated one carries it as
        // well.
        QTest::keyClick(box, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QCOMPARE(box->text(), inPasswordBox ? passwordText : fileNameText);
        QCOMPARE((inPasswordBox ? form().fileNameBox : form().passwordBox)->text(), result);
        QCOMPARE(form().statusLine->text(), status);
        QCOMPARE(labelColor(), 0xFF000F00u);
    }

    void otherKeysPassThrough()
    {
        form().passwordBox->setText("10");
        form().fileNameBox->setText("2");
        form().statusLine->setText("status");
        QTest::keyClick(form().passwordBox, Qt::Key_A);
        QTest::keyClick(form().fileNameBox, Qt::Key_Tab);
        QCOMPARE(form().passwordBox->text(), "10a");
        QCOMPARE(form().fileNameBox->text(), "2");
        QCOMPARE(form().statusLine->text(), "status");
        QCOMPARE(m_messages, QStringList());
        QVERIFY(!form().explanationShown());
    }

    // Test functions run in the order of declaration, so other forms have computed before this
    // one. The message is still expected, hence the flag behind explanationShown() has to start
    // afresh with a new MainWindow.
    void theFirstComputationOfARunExplainsItselfOnce()
    {
        form().passwordBox->setText("10");
        form().fileNameBox->setText("2");
        QTest::keyClick(form().passwordBox, Qt::Key_Return);
        QCOMPARE(m_messages, QStringList{quantum::powerExplanation() +
                                         QStringLiteral("Basic 2 ^ 10 mod Prime 56789123 = 1024")});
        QVERIFY(form().explanationShown());

        // The boxes now hold 10 and 1024. Enter in the file-name box makes 1024 the exponent and
        // overwrites the 10; Enter in the password box then uses that result as the exponent.
        QTest::keyClick(form().fileNameBox, Qt::Key_Return);
        QTest::keyClick(form().passwordBox, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(form().passwordBox->text(), "24733662"); // 10 ^ 1024
        QCOMPARE(form().fileNameBox->text(), "12738278"); // 1024 ^ 24733662
        QCOMPARE(form().statusLine->text(), "Basic 1024 ^ 24733662 mod Prime 56789123 = 12738278");
    }
};

QTEST_MAIN(TestCalculatorCommands)
#include "test_calculator_commands.moc"
