/*
 * Shows a real MainWindow at several sizes and checks where its controls end up. The tests resize
 * the window, wait until the size and the text area have followed, and only then read the other
 * rectangles. One test checks the general rules, that controls stay inside their parents and keep
 * apart, with overlaps naming the first offending pair; another compares exact rectangles at two
 * sizes. The last two cover a window too small for its text area and a resize while the file list
 * is open.
 */
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/shapes.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Two controls overlap when their rectangles share a pixel.
QString overlaps(const QList<QWidget *> &controls)
{
    // Starting b after a meets each pair once and never compares a control with itself. Hidden
    // controls are passed over, so the window must be shown first or the check would find nothing
    // to compare.
    for (qsizetype a = 0; a < controls.size(); ++a)
        for (qsizetype b = a + 1; b < controls.size(); ++b)
            if (controls[a]->isVisible() && controls[b]->isVisible() &&
                controls[a]->geometry().intersects(controls[b]->geometry()))
                return controls[a]->objectName() + QStringLiteral(" and ") +
                       controls[b]->objectName();
    // An empty string means no overlap; callers test for it and print the result otherwise.
    return {};
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void controlsFitWithoutOverlapping_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("start size 484x528") << QSize(484, 528);
        QTest::newRow("500x567") << QSize(500, 567);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void controlsFitWithoutOverlapping()
    {
        QFETCH(QSize, size);
        MainWindow form;
        form.show();
        form.resize(size);
        // The window system may apply a resize later, so the comparison is retried while events
        // are handled.
        QTRY_COMPARE(form.size(), size);
        // The text area starts at x 70 and leaves 5 pixels at the right, which makes 75: a window
        // 484 wide gives it 409.
        QTRY_COMPARE(form.textArea->width(), size.width() - 75);
        // Gives controls without a name their class name and address, so that a failure message
        // can tell them apart. The list is a copy, but the names are set on the widgets
        // themselves.
        const auto named = [](QList<QWidget *> controls) {
            for (QWidget *w : controls)
                if (w->objectName().isEmpty())
                    w->setObjectName(w->metaObject()->className() +
                                     QString::number(quintptr(w), 16));
            return controls;
        };

        // The window's own controls; the two red rules cross the check box by design.
        const QList<QWidget *> top =
            named({form.textArea, form.copyButton, form.clearButton, form.pasteButton,
                   form.statusLine, form.modeFrame, form.commandFrame, form.fileFrame,
                   form.paletteList, form.upperStrip, form.lowerStrip, form.quantumBox});
        // A child's geometry is relative to its parent, so the window's rect, which starts at 0,0,
        // is the one to compare with.
        const QRect window = form.rect();
        for (QWidget *w : top)
            QVERIFY2(window.contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY2(overlaps(top).isEmpty(), qPrintable(overlaps(top)));
        QVERIFY(window.contains(form.upperRule->geometry()));
        QVERIFY(window.contains(form.lowerRule->geometry()));

        // Inside each frame: the children fit it and keep apart. The two commands
        // reach above their frames, which clip them.
        const QList<QList<QWidget *>> frames = {
            named({form.protonButton, form.electronButton, form.photonButton}),
            named({form.encryptFrame, form.passwordFrame, form.decryptFrame}),
            named({form.openButton, form.fileNameBox}), // Save, as laid out, covers the
            named({form.openButton, form.saveButton}),  // box's lowest 3 pixels
        };
        // The file name box and Save do overlap, which is why they stand in separate lists above;
        // this pins the overlap to exactly 3 pixels.
        QCOMPARE(form.fileNameBox->geometry().intersected(form.saveButton->geometry()).height(), 3);
        for (const QList<QWidget *> &children : frames) {
            QVERIFY2(overlaps(children).isEmpty(), qPrintable(overlaps(children)));
            // The password and command frames need not share a parent with the other groups, so
            // each control is held against its own parent's rect.
            for (QWidget *w : children)
                QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                         qPrintable(w->objectName()));
        }
        // Moving only the top edge down by 7 lets the button begin up to 7 pixels above its frame,
        // while its sides and bottom must still fit: a top at -7 counts as 0.
        QVERIFY(form.encryptFrame->rect().contains(
            form.encryptButton->geometry().adjusted(0, 7, 0, 0)));
        QVERIFY(form.passwordFrame->rect().contains(form.passwordBox->geometry()));
        QVERIFY(form.decryptFrame->rect().contains(
            form.decryptButton->geometry().adjusted(0, 7, 0, 0)));
    }

    void workedValues_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("fileFrame");
        QTest::addColumn<QRect>("pasteButton");
        QTest::addColumn<QRect>("statusLine");
        QTest::addColumn<QRect>("lowerStrip");
        QTest::newRow("500x567") << QSize(500, 567) << QRect(361, 3, 133, 120)
                                 << QRect(337, 157, 161, 30) << QRect(143, 130, 352, 20)
                                 << QRect(45, 383, 20, 163);
        QTest::newRow("800x600") << QSize(800, 600) << QRect(578, 3, 216, 120)
                                 << QRect(537, 157, 261, 30) << QRect(226, 130, 569, 20)
                                 << QRect(45, 400, 20, 180);
    }
    void workedValues()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, fileFrame);
        QFETCH(QRect, pasteButton);
        QFETCH(QRect, statusLine);
        QFETCH(QRect, lowerStrip);
        MainWindow form;
        form.show();
        form.resize(size);
        // The text area serves as the sign that the layout has run; the rectangles after it are
        // compared once, without retrying. At 500x567 it is 425 by 367.
        QTRY_COMPARE(form.textArea->geometry(),
                     QRect(70, 190, size.width() - 75, size.height() - 200));
        QCOMPARE(form.fileFrame->geometry(), fileFrame);
        QCOMPARE(form.pasteButton->geometry(), pasteButton);
        QCOMPARE(form.statusLine->geometry(), statusLine);
        QCOMPARE(form.lowerStrip->geometry(), lowerStrip);
        QCOMPARE(form.upperStrip->height(), form.lowerStrip->height());
    }

    void tinyWindowsLeaveControlsEmptyRatherThanNegative()
    {
        MainWindow form;
        form.show();
        // The text area's height is the window's less 200, which would be -50 here; it has to stop
        // at 0.
        form.resize(150, 150);
        QTRY_COMPARE(form.size(), QSize(150, 150));
        QCOMPARE(form.textArea->height(), 0);
        QCOMPARE(form.upperStrip->height(), 0); // the strips follow the text area's height
        QCOMPARE(form.lowerStrip->height(), 0);
    }

    void resizeClosesTheFileList()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.fileList->show();
        // A width the layout would not give, so that the last comparison proves that the resize
        // laid the text area out again, to 565.
        form.textArea->resize(100, form.textArea->height());

        form.resize(640, 480);
        QTRY_COMPARE(form.size(), QSize(640, 480));
        QTRY_VERIFY(form.fileList->isHidden());
        QCOMPARE(form.textArea->width(), 640 - 75);
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
