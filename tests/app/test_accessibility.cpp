#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/shapes.h"
#include "app/tform2.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

// What a screen reader and a keyboard user meet in the window.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void namesAndRoles();
    void everyControlIsDescribedUniquely();
    void namesDoNotFollowCaptions();
    void statusLineSaysItsText();
    void decorationTakesNoFocus();
    void tabVisitsControlsInReadingOrder();
    void arrowKeysChooseTheMode();
    void tabReachesFileListWhenShown();
    void colourStripsWorkFromKeyboard();
    void listsWorkFromKeyboard();
    void paletteItemsSayTheirCharacter_data();
    void paletteItemsSayTheirCharacter();

private:
    // Every control of the window: the form's own children and those inside
    // its frames, but not the parts inside a control.
    QList<QWidget *> controls() const;
    // The focus before and after each of the presses.
    QList<QWidget *> tabCycle(Qt::Key key, int presses);

    TForm2 *form = nullptr;
};

void TestAccessibility::init()
{
    form = new TForm2;
    form->show();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestAccessibility::cleanup()
{
    delete form;
    form = nullptr;
}

QList<QWidget *> TestAccessibility::controls() const
{
    QList<QWidget *> result;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->parentWidget() == form || qobject_cast<Frame *>(w->parentWidget()))
            result << w;
    return result;
}

void TestAccessibility::namesAndRoles()
{
    const struct {
        QWidget *control;
        const char *name;
        QAccessible::Role role;
    } expected[] = {
        {form->Rectangle1, "Cipher mode", QAccessible::Grouping},
        {form->RadioButton1, "Proton", QAccessible::RadioButton},
        {form->RadioButton2, "Electron", QAccessible::RadioButton},
        {form->RadioButton3, "Photon", QAccessible::RadioButton},
        {form->Rectangle2, "Encryption", QAccessible::Grouping},
        {form->SpeedButton1, "Encrypt", QAccessible::Button},
        {form->Edit1, "Password", QAccessible::EditableText},
        {form->SpeedButton2, "Decrypt", QAccessible::Button},
        {form->Rectangle3, "Text file", QAccessible::Grouping},
        {form->Button7, "Open", QAccessible::Button},
        {form->Edit3, "File name", QAccessible::EditableText},
        {form->Button6, "Save", QAccessible::Button},
        {form->CheckBox1, "Quantum", QAccessible::CheckBox},
        {form->Button3, "Copy", QAccessible::Button},
        {form->Button4, "Clear", QAccessible::Button},
        {form->Button5, "Paste", QAccessible::Button},
        {form->ListBox3, "Character palette", QAccessible::List},
        {form->ColorPicker1, "Encode", QAccessible::Button},
        {form->ColorPicker2, "Decode", QAccessible::Button},
        {form->Memo1, "Text", QAccessible::EditableText},
        {form->ListBox2, "File list", QAccessible::List},
    };
    for (const auto &row : expected) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(row.control);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(row.name));
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), row.name);
        QVERIFY2(iface->role() == row.role, row.name);
    }
}

void TestAccessibility::everyControlIsDescribedUniquely()
{
    // The rounded frames and the red lines only decorate; the rest is spoken.
    const QList<QWidget *> decoration = {form->RoundRect1, form->RoundRect2, form->RoundRect3,
                                         form->Line1, form->Line2};
    const QList<QWidget *> all = controls();
    QCOMPARE(all.size(), 27); // every control of the window but the timer

    // The status line's name is its text, empty until start-up writes the greeting.
    form->Label1->setText(QStringLiteral("Virtual quantum machine : 15/12/2026  23:40:00"));
    QSet<QString> names;
    for (QWidget *w : all) {
        if (decoration.contains(w))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString name = iface->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), w->metaObject()->className());
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    QCOMPARE(names.size(), all.size() - decoration.size());

    QCOMPARE(QAccessible::queryAccessibleInterface(form->Line1)->role(), QAccessible::Separator);
    QVERIFY(
        QAccessible::queryAccessibleInterface(form->RoundRect1)->text(QAccessible::Name).isEmpty());
}

void TestAccessibility::namesDoNotFollowCaptions()
{
    form->SpeedButton1->setText(QStringLiteral("Şifrele"));
    form->SpeedButton2->setText(QStringLiteral("Dencrypt"));
    form->CheckBox1->setText(QStringLiteral("🇹🇷 Kuantum"));
    form->Button6->setText(QStringLiteral("Kaydet"));

    const auto name = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    QCOMPARE(name(form->SpeedButton1), QStringLiteral("Encrypt"));
    QCOMPARE(name(form->SpeedButton2), QStringLiteral("Decrypt"));
    QCOMPARE(name(form->CheckBox1), QStringLiteral("Quantum"));
    QCOMPARE(name(form->Button6), QStringLiteral("Save"));
}

void TestAccessibility::statusLineSaysItsText()
{
    const QString status = QStringLiteral("Line: 25 Number of characters: 310 to 1240");
    form->Label1->setText(status);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(form->Label1);
    QCOMPARE(iface->text(QAccessible::Name), status);
    QVERIFY(iface->text(QAccessible::Description).startsWith(QStringLiteral("Status")));
}

void TestAccessibility::decorationTakesNoFocus()
{
    for (QWidget *w :
         {static_cast<QWidget *>(form->Rectangle1), static_cast<QWidget *>(form->Rectangle2),
          static_cast<QWidget *>(form->Rectangle3), static_cast<QWidget *>(form->RoundRect1),
          static_cast<QWidget *>(form->RoundRect2), static_cast<QWidget *>(form->RoundRect3),
          static_cast<QWidget *>(form->Line1), static_cast<QWidget *>(form->Line2),
          static_cast<QWidget *>(form->Label1)})
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

QList<QWidget *> TestAccessibility::tabCycle(Qt::Key key, int presses)
{
    const Qt::KeyboardModifiers shift = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QList<QWidget *> visited{QApplication::focusWidget()};
    for (int i = 0; i < presses; ++i) {
        // In the text Tab types a tab; Ctrl+Tab moves on.
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w, key, w == form->Memo1 ? shift | Qt::ControlModifier : shift);
        visited << QApplication::focusWidget();
    }
    return visited;
}

void TestAccessibility::tabVisitsControlsInReadingOrder()
{
    form->ListBox2->hide(); // as start-up leaves it
    form->Memo1->setLines({QStringLiteral("hello world "), QStringLiteral("Hallo Welt")});
    const QList<QWidget *> order = {
        form->RadioButton2, form->SpeedButton1, form->Edit1,   form->SpeedButton2,
        form->Button7,      form->Edit3,        form->Button6, form->CheckBox1,
        form->Button3,      form->Button4,      form->Button5, form->ListBox3,
        form->ColorPicker1, form->ColorPicker2, form->Memo1,   form->RadioButton2};
    QCOMPARE(QApplication::focusWidget(), form->RadioButton2); // the window opens on the mode

    QCOMPARE(tabCycle(Qt::Key_Tab, order.size() - 1), order);
    QList<QWidget *> backwards = order;
    std::reverse(backwards.begin(), backwards.end());
    QCOMPARE(tabCycle(Qt::Key_Backtab, order.size() - 1), backwards);

    // Ctrl+Tab moved through the text without typing into it; Tab types a tab.
    QCOMPARE(form->Memo1->lines(), QStringList({"hello world ", "Hallo Welt"}));
    form->Memo1->setFocus();
    form->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    QCOMPARE(form->Memo1->line(1), QStringLiteral("Hallo Welt\t"));
}

void TestAccessibility::arrowKeysChooseTheMode()
{
    // The arrow keys move by position: the buttons stand one below the other.
    form->RadioButton1->setGeometry(5, 10, 120, 25);
    form->RadioButton2->setGeometry(5, 45, 120, 25);
    form->RadioButton3->setGeometry(5, 80, 120, 20);
    QSignalSpy photonClicks(form->RadioButton3, &QRadioButton::clicked);
    QTest::keyClick(form->RadioButton2, Qt::Key_Down);
    QVERIFY(form->RadioButton3->isChecked());
    QCOMPARE(QApplication::focusWidget(), form->RadioButton3);
    QCOMPARE(photonClicks.size(), 1); // the mode's click handler runs

    // Tab comes back into the group on the chosen mode.
    form->Memo1->setFocus();
    form->ListBox2->hide();
    QTest::keyClick(form->Memo1, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form->RadioButton3);
}

void TestAccessibility::tabReachesFileListWhenShown()
{
    form->ListBox2->addItem(QStringLiteral("notes"));
    form->ListBox2->show();
    form->Memo1->setFocus();
    QTest::keyClick(form->Memo1, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form->ListBox2);
    QTest::keyClick(form->ListBox2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->RadioButton2);
}

void TestAccessibility::colourStripsWorkFromKeyboard()
{
    QSignalSpy clicks(form->ColorPicker1, &ColorPicker::clicked);
    form->CheckBox1->setChecked(false); // the strips then restyle the text and stay enabled
    form->Memo1->setFocus();
    QTest::mouseClick(form->ColorPicker1, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(QApplication::focusWidget(), form->Memo1); // a click leaves the focus where it was

    form->Button5->setFocus();
    QTest::keyClick(form->Button5, Qt::Key_Tab);
    QTest::keyClick(form->ListBox3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->ColorPicker1);
    QTest::keyClick(form->ColorPicker1, Qt::Key_Space);
    QTest::keyClick(form->ColorPicker1, Qt::Key_Return);
    QCOMPARE(clicks.size(), 3);

    auto *actions = QAccessible::queryAccessibleInterface(form->ColorPicker1)->actionInterface();
    QVERIFY(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.size(), 4);
    form->ColorPicker1->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.size(), 4); // a disabled strip is not pressed
}

void TestAccessibility::listsWorkFromKeyboard()
{
    form->ListBox3->clear();
    form->ListBox3->addItems({QStringLiteral("ä"), QStringLiteral("ö"), QStringLiteral("ü")});
    QSignalSpy clicks(form->ListBox3, &ListBox::itemClicked);

    form->Button5->setFocus();
    QTest::keyClick(form->Button5, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->ListBox3);
    QTest::keyClick(form->ListBox3, Qt::Key_Return); // the first item, current but not selected
    QTest::keyClick(form->ListBox3, Qt::Key_Down);
    QTest::keyClick(form->ListBox3, Qt::Key_Down);
    QTest::keyClick(form->ListBox3, Qt::Key_Enter, Qt::KeypadModifier);

    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks.at(0).at(0).value<QListWidgetItem *>()->text(), QStringLiteral("ä"));
    QCOMPARE(clicks.at(1).at(0).value<QListWidgetItem *>()->text(), QStringLiteral("ü"));
    QCOMPARE(form->ListBox3->selectedItems().size(), 1);
    QCOMPARE(form->ListBox3->selectedItems().first()->text(), QStringLiteral("ü"));
}

void TestAccessibility::paletteItemsSayTheirCharacter_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("row");
    QTest::addColumn<char16_t>("character");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("the space") << "en" << 0 << u' ' << "space";
    QTest::newRow("a digit") << "en" << 1 << u'0' << "0 U+0030";
    QTest::newRow("a capital") << "en" << 18 << u'A' << "A U+0041";
    QTest::newRow("a sign") << "en" << 44 << u'[' << "[ U+005B";
    QTest::newRow("the last of the base range") << "en" << 75 << u'z' << "z U+007A";
    QTest::newRow("Turkish dotless i") << "tu" << 78 << u'\u0131' << "\u0131 U+0131";
    QTest::newRow("Cyrillic") << "ru" << 12 << u'\u0410' << "\u0410 U+0410";
    QTest::newRow("German capital sharp s") << "de" << 82 << u'\u1E9E' << "\u1E9E U+1E9E";
    QTest::newRow("the space of the Arabic set") << "ar" << 0 << u' ' << "space";
    QTest::newRow("Arabic presentation form") << "ar" << 11 << u'\uFE8E' << "\uFE8E U+FE8E";
    QTest::newRow("appended hiragana") << "jp" << 76 + 10 << u'\u304B' << "\u304B U+304B";
    QTest::newRow("appended Telugu, unassigned")
        << "hi" << 76 + 10 + 8 << u'\u0C0D' << "\u0C0D U+0C0D";
}

void TestAccessibility::paletteItemsSayTheirCharacter()
{
    QFETCH(QString, language);
    QFETCH(int, row);
    QFETCH(char16_t, character);
    QFETCH(QString, spoken);
    form->dili(language);
    QCOMPARE(form->ListBox3->item(row)->text(), QString(QChar(character)));

    QAccessibleInterface *palette = QAccessible::queryAccessibleInterface(form->ListBox3);
    QCOMPARE(palette->childCount(), form->ListBox3->count());
    QAccessibleInterface *item = palette->child(row);
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::ListItem);
    QCOMPARE(item->text(QAccessible::Name), spoken);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
