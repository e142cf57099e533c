#include "app/application.h"
#include "app/message_box.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { MessageBox::setHandler({}); }

    void aThrowingHandlerEndsAndTheLoopGoesOn()
    {
        QStringList shown;
        MessageBox::setHandler([&](const QString &text) { shown.append(text); });
        QPushButton button(QStringLiteral("Run"));
        button.show();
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
        QTimer::singleShot(0, this, [] { throw std::overflow_error("Integer overflow"); });
        QTRY_COMPARE(shown, QStringList{"Integer overflow"});
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
