#include "app/application.h"
#include "app/desktop_identity.h"
#include "app/main_window.h"

#include <QTest>

#include <algorithm>

// The desktop matches the running window to its entry by the desktop file name
// and shows the icon built into the program.
class TestDesktopIdentity : public QObject {
    Q_OBJECT
private slots:
    void applicationNamesItsDesktopEntry();
    void iconHoldsEveryInstalledSize();
    void windowShowsTheIcon();

private:
    static const QList<QSize> installedSizes;
};

const QList<QSize> TestDesktopIdentity::installedSizes = {
    {16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};

void TestDesktopIdentity::applicationNamesItsDesktopEntry()
{
    QCOMPARE(QGuiApplication::desktopFileName(), desktopId());
    QVERIFY(desktopId().startsWith(QStringLiteral("io.github.")));
    QVERIFY(!desktopId().endsWith(QStringLiteral(".desktop")));
    QCOMPARE(QApplication::windowIcon().availableSizes().size(), installedSizes.size());
}

void TestDesktopIdentity::iconHoldsEveryInstalledSize()
{
    const QIcon icon = appIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, installedSizes);
    for (const QSize size : installedSizes) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        // Transparent corners around an opaque middle: a drawn icon, not a blank.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
    }
}

void TestDesktopIdentity::windowShowsTheIcon()
{
    QApplication::setWindowIcon(QIcon()); // the window must not lean on the application's
    MainWindow form;
    QCOMPARE(form.windowIcon().availableSizes().size(), installedSizes.size());
}

// The suite runs inside the program's own application object.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestDesktopIdentity suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "test_desktop_identity.moc"
