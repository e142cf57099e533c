#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/shapes.h"
#include "app/tform2.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// What a widget makes of a computed geometry: negative sizes become empty.
QRect placed(int x, int y, int width, int height)
{
    return QRect(x, y, qMax(width, 0), qMax(height, 0));
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void layoutFollowsTheWindowSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("oran1");
        QTest::addColumn<int>("oran2");
        QTest::addColumn<int>("oran3");
        QTest::addColumn<int>("oran4");
        QTest::newRow("start size 484x528") << QSize(484, 528) << 128 << 206 << 156 << 154;
        QTest::newRow("worked example 500x567") << QSize(500, 567) << 133 << 213 << 161 << 173;
        QTest::newRow("worked example 800x600") << QSize(800, 600) << 216 << 347 << 261 << 190;
        QTest::newRow("1024x768") << QSize(1024, 768) << 278 << 447 << 336 << 274;
        QTest::newRow("small 300x260") << QSize(300, 260) << 77 << 124 << 95 << 20;
        // The text area cannot be lower than 0, and that height decides the strips.
        QTest::newRow("lower than 200: strips from a zero height")
            << QSize(150, 150) << 36 << 57 << 45 << -10;
    }
    void layoutFollowsTheWindowSize()
    {
        QFETCH(QSize, size);
        QFETCH(int, oran1);
        QFETCH(int, oran2);
        QFETCH(int, oran3);
        QFETCH(int, oran4);
        const int W = size.width();
        const int H = size.height();

        TForm2 form;
        form.show();
        form.resize(size);
        QTRY_COMPARE(form.size(), size);
        QTRY_COMPARE(form.Label1->geometry(), placed(oran1 + 10, 130, W - oran1 - 15, 20));

        QCOMPARE(form.Memo1->geometry(), placed(70, 190, W - 75, H - 200));
        QCOMPARE(form.ListBox3->geometry(), placed(5, 190, 35, H - 200));
        QCOMPARE(form.ColorPicker1->geometry(), placed(45, 195, 20, oran4 - 10));
        QCOMPARE(form.ColorPicker2->geometry(), placed(45, 210 + oran4, 20, oran4 - 10));
        QCOMPARE(form.CheckBox1->geometry(), placed(5, 125, oran1 - 10, 30));
        QCOMPARE(form.Rectangle1->geometry(), placed(5, 3, oran1, 120));
        QCOMPARE(form.Rectangle2->geometry(), placed(oran1 + 10, 3, oran2, 120));
        QCOMPARE(form.Rectangle3->geometry(), placed(oran1 + oran2 + 15, 3, oran1, 120));
        QCOMPARE(form.RadioButton1->geometry(), placed(5, 10, oran1 - 10, 25));
        QCOMPARE(form.RadioButton2->geometry(), placed(5, 45, oran1 - 10, 25));
        QCOMPARE(form.RadioButton3->geometry(), placed(5, 80, oran1 - 10, 20));
        QCOMPARE(form.Button3->geometry(), placed(5, 157, oran3, 30));
        QCOMPARE(form.Button4->geometry(), placed(oran3 + 10, 157, oran3, 30));
        QCOMPARE(form.Button5->geometry(), placed(2 * oran3 + 15, 157, oran3, 30));
        QCOMPARE(form.Button7->geometry(), placed(5, 5, oran1 - 10, 35));
        QCOMPARE(form.Edit3->geometry(), placed(5, 45, oran1 - 10, 35));
        QCOMPARE(form.Button6->geometry(), placed(5, 77, oran1 - 10, 35));
        QCOMPARE(form.RoundRect1->geometry(), placed(3, 3, oran2 - 10, 35));
        QCOMPARE(form.RoundRect3->geometry(), placed(5, 41, oran2 - 10, 35));
        QCOMPARE(form.RoundRect2->geometry(), placed(5, 80, oran2 - 10, 35));
        QCOMPARE(form.SpeedButton1->geometry(), placed(5, -7, oran2 - 20, 25));
        QCOMPARE(form.SpeedButton2->geometry(), placed(5, -7, oran2 - 20, 25));
        QCOMPARE(form.Edit1->geometry(), placed(15, 3, oran2 - 37, 30));
        QCOMPARE(form.Line1->geometry(), placed(5, 128, W - 10, 1));
        QCOMPARE(form.Line2->geometry(), placed(5, 153, W - 10, 1));

        // Parents as the form's description gives them.
        QCOMPARE(form.RadioButton2->parentWidget(), form.Rectangle1);
        QCOMPARE(form.RoundRect3->parentWidget(), form.Rectangle2);
        QCOMPARE(form.SpeedButton1->parentWidget(), form.RoundRect1);
        QCOMPARE(form.SpeedButton2->parentWidget(), form.RoundRect2);
        QCOMPARE(form.Edit1->parentWidget(), form.RoundRect3);
        QCOMPARE(form.Edit3->parentWidget(), form.Rectangle3);
        QCOMPARE(form.Button6->parentWidget(), form.Rectangle3);

        // The right column ends at most at W - 5 and Button5 at most at W.
        QVERIFY(2 * oran1 + oran2 + 15 <= W - 5);
        QVERIFY(3 * oran3 + 15 <= W);
    }

    void workedValuesFor500x567()
    {
        TForm2 form;
        form.show();
        form.resize(500, 567);
        QTRY_COMPARE(form.Memo1->width(), 425);
        QCOMPARE(form.Rectangle3->x(), 361);
        QCOMPARE(form.Rectangle3->geometry().right() + 1, 494);
        QCOMPARE(form.Button5->x(), 337);
        QCOMPARE(form.Button5->geometry().right() + 1, 498);
        QCOMPARE(form.ColorPicker2->y(), 383);
        QCOMPARE(form.ColorPicker1->height(), form.ColorPicker2->height());
    }

    void resizeClosesTheFileList()
    {
        TForm2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ListBox2->show();
        form.Memo1->resize(100, form.Memo1->height());

        form.resize(640, 480);
        QTRY_COMPARE(form.size(), QSize(640, 480));
        QTRY_VERIFY(form.ListBox2->isHidden());
        QCOMPARE(form.Memo1->width(), 640 - 75);
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
