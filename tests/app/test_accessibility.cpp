/*
 * Checks what assistive technology is told about the main window's controls and whether the
 * keyboard alone can work them. Each test gets a MainWindow of its own: init shows and activates
 * it and cleanup deletes it, so captions, focus or a language changed by one test do not reach the
 * next. The checks query Qt's accessible interfaces for the form's widgets or send simulated keys,
 * then read back names, focus, signals and text. controls() gathers the widgets for the survey of
 * names, and tabCycle() records the path of the focus.
 */
#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/shapes.h"
#include "app/text_area.h"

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
    // Qt Test calls init and cleanup around each test function and also around each row of a data
    // table, so the twelve palette rows build twelve windows.
    void init();
    void cleanup();

    void namesAndRoles();
    void everyControlIsDescribedUniquely();
    void namesDoNotFollowCaptions();
    void statusLineSaysItsText();
    void textAreaReadsByRanges();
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

    // Owned by the test: made in init, deleted in cleanup and null in between. Its child widgets
    // die with it, so a pointer to one must not be kept from one test to the next.
    MainWindow *form = nullptr;
};

// Waits until the window is active, since without an active window QApplication::focusWidget() is
// null and the keyboard tests have nothing to start from. A QVERIFY that fails here keeps Qt Test
// from running the test function that was to follow.
void TestAccessibility::init()
{
    form = new MainWindow;
    form->show();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestAccessibility::cleanup()
{
    delete form;
    form = nullptr;
}

// findChildren searches the whole tree, so the test of the parent picks the level: a button inside
// a Frame counts, while a part of a control, such as a list's viewport, has that control as its
// parent and is left out.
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
    // The expected names are fixed English words. The mode, command and file frames must report
    // themselves as groupings and the two colour strips as buttons, so that a reader says what can
    // be done with them.
    const struct {
        QWidget *control;
        const char *name;
        QAccessible::Role role;
    } expected[] = {
        {form->modeFrame, "Cipher mode", QAccessible::Grouping},
        {form->protonButton, "Proton", QAccessible::RadioButton},
        {form->electronButton, "Electron", QAccessible::RadioButton},
        {form->photonButton, "Photon", QAccessible::RadioButton},
        {form->commandFrame, "Encryption", QAccessible::Grouping},
        {form->encryptButton, "Encrypt", QAccessible::Button},
        {form->passwordBox, "Password", QAccessible::EditableText},
        {form->decryptButton, "Decrypt", QAccessible::Button},
        {form->fileFrame, "Text file", QAccessible::Grouping},
        {form->openButton, "Open", QAccessible::Button},
        {form->fileNameBox, "File name", QAccessible::EditableText},
        {form->saveButton, "Save", QAccessible::Button},
        {form->quantumBox, "Quantum", QAccessible::CheckBox},
        {form->copyButton, "Copy", QAccessible::Button},
        {form->clearButton, "Clear", QAccessible::Button},
        {form->pasteButton, "Paste", QAccessible::Button},
        {form->paletteList, "Character palette", QAccessible::List},
        {form->upperStrip, "Encode", QAccessible::Button},
        {form->lowerStrip, "Decode", QAccessible::Button},
        {form->textArea, "Text", QAccessible::EditableText},
        {form->fileList, "File list", QAccessible::List},
    };
    for (const auto &row : expected) {
        // Qt keeps and owns the interface, so nothing here deletes it. It is checked for null
        // before the next lines go through it.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(row.control);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(row.name));
        // All rows fail on the same source lines, so the name goes along as the message that tells
        // which control it was.
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), row.name);
        QVERIFY2(iface->role() == row.role, row.name);
    }
}

// Surveys the widgets found in the window instead of a fixed table, so a control added without a
// name or description, or with a name already taken, fails here. Adding one also changes the count
// below, which has to be raised with it.
void TestAccessibility::everyControlIsDescribedUniquely()
{
    // The rounded frames and the red lines only decorate; the rest is spoken.
    const QList<QWidget *> decoration = {form->encryptFrame, form->decryptFrame,
                                         form->passwordFrame, form->upperRule, form->lowerRule};
    const QList<QWidget *> all = controls();
    // The 21 controls in the table of namesAndRoles, the status line and the 5 decorative widgets:
    // 21 + 1 + 5 = 27.
    QCOMPARE(all.size(), 27); // every control of the window but the timer

    // The status line's name is its text, empty until start-up writes the greeting.
    form->statusLine->setText(QStringLiteral("Virtual quantum machine : 15/12/2026  23:40:00"));
    QSet<QString> names;
    for (QWidget *w : all) {
        if (decoration.contains(w))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString name = iface->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), w->metaObject()->className());
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(name));
        // Two controls with one name cannot be told apart by ear. The check stands before the
        // insert because a set drops a duplicate without a word.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    // Holds only if all five decorative widgets were among those found, as each one skipped takes
    // one from the total: 27 - 5 = 22 names.
    QCOMPARE(names.size(), all.size() - decoration.size());

    QCOMPARE(QAccessible::queryAccessibleInterface(form->upperRule)->role(),
             QAccessible::Separator);
    QVERIFY(QAccessible::queryAccessibleInterface(form->encryptFrame)
                ->text(QAccessible::Name)
                .isEmpty());
}

// Captions change with the language, while the accessible names stay as namesAndRoles expects
// them. Qt falls back on a button's text when it has no accessible name, so this holds only while
// the names are set explicitly.
void TestAccessibility::namesDoNotFollowCaptions()
{
    form->encryptButton->setText(QStringLiteral("Şifrele"));
    form->decryptButton->setText(QStringLiteral("Dencrypt"));
    form->quantumBox->setText(QStringLiteral("🇹🇷 Kuantum"));
    form->saveButton->setText(QStringLiteral("Kaydet"));

    // Queries at each call, after the captions were changed, so a name derived from the caption
    // would show.
    const auto name = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    QCOMPARE(name(form->encryptButton), QStringLiteral("Encrypt"));
    QCOMPARE(name(form->decryptButton), QStringLiteral("Decrypt"));
    QCOMPARE(name(form->quantumBox), QStringLiteral("Quantum"));
    QCOMPARE(name(form->saveButton), QStringLiteral("Save"));
}

// The opposite of the buttons: here the name has to follow the text, since the text is what is to
// be read out. The description stays fixed and tells which control is speaking.
void TestAccessibility::statusLineSaysItsText()
{
    const QString status = QStringLiteral("Line: 25 Number of characters: 310 to 1240");
    form->statusLine->setText(status);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(form->statusLine);
    QCOMPARE(iface->text(QAccessible::Name), status);
    QVERIFY(iface->text(QAccessible::Description).startsWith(QStringLiteral("Status")));
}

// A screen reader reads the text by ranges of characters, a line feed between
// lines, and follows and sets the caret and the selection.
void TestAccessibility::textAreaReadsByRanges()
{
    // Offsets count the line feeds between lines: 2 characters, a feed, 3 characters, a feed and
    // an empty last line make 2 + 1 + 3 + 1 + 0 = 7.
    form->textArea->setLines({"ab", QString::fromUtf16(u"c\u00A0d"), QString()});
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(form->textArea);
    QAccessibleTextInterface *text = area->textInterface();
    QVERIFY(text);
    QVERIFY(area->state().editable && area->state().multiLine);
    QCOMPARE(text->characterCount(), 7);
    // The end offset is not included: 1 is the b, 2 the line feed, 3 the c and 4 the no-break
    // space, which must come back as itself and not as a plain space.
    QCOMPARE(text->text(1, 5), QString::fromUtf16(u"b\nc\u00A0"));
    QCOMPARE(text->text(0, 7), form->textArea->text());
    // Selection 0 is changed to run from offset 1 up to 4, and the caret goes to its end. Setting
    // the caret alone, below, has to drop the selection again.
    text->setSelection(0, 1, 4);
    QCOMPARE(form->textArea->selectedText(), QStringLiteral("b\nc"));
    QCOMPARE(text->cursorPosition(), 4);
    text->setCursorPosition(7);
    QCOMPARE(form->textArea->caret(), (TextPosition{2, 0}));
    QCOMPARE(text->selectionCount(), 0);
    QTest::keyClicks(form->textArea, "xy"); // the count follows every change
    QTest::keyClick(form->textArea, Qt::Key_Return);
    // Two letters and a line feed were typed at the end: 7 + 3 = 10. The same interface is used
    // throughout, so a count it had remembered from before the typing would fail here.
    QCOMPARE(text->characterCount(), 10);
    QCOMPARE(text->text(7, 10), QStringLiteral("xy\n"));
    form->textArea->setLines({});
    QCOMPARE(text->characterCount(), 0);
}

void TestAccessibility::decorationTakesNoFocus()
{
    // The casts give the list one element type; without them the braces would mix pointers to
    // different classes and the loop would not compile.
    for (QWidget *w :
         {static_cast<QWidget *>(form->modeFrame), static_cast<QWidget *>(form->commandFrame),
          static_cast<QWidget *>(form->fileFrame), static_cast<QWidget *>(form->encryptFrame),
          static_cast<QWidget *>(form->decryptFrame), static_cast<QWidget *>(form->passwordFrame),
          static_cast<QWidget *>(form->upperRule), static_cast<QWidget *>(form->lowerRule),
          static_cast<QWidget *>(form->statusLine)})
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

// Sends each key to the widget that has the focus at that moment, as a real key press would go.
// The list begins with the focus before the first press, so 15 presses give 16 entries.
QList<QWidget *> TestAccessibility::tabCycle(Qt::Key key, int presses)
{
    // Backtab is what Shift+Tab arrives as, so Shift is reported as held along with it.
    const Qt::KeyboardModifiers shift = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QList<QWidget *> visited{QApplication::focusWidget()};
    for (int i = 0; i < presses; ++i) {
        // In the text Tab types a tab; Ctrl+Tab moves on.
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w, key, w == form->textArea ? shift | Qt::ControlModifier : shift);
        visited << QApplication::focusWidget();
    }
    return visited;
}

void TestAccessibility::tabVisitsControlsInReadingOrder()
{
    form->fileList->hide(); // as start-up leaves it
    form->textArea->setLines({QStringLiteral("hello world "), QStringLiteral("Hallo Welt")});
    // The ring closes on the button it began with. Proton and Photon are missing because the mode
    // buttons are one stop in the Tab order, entered at the checked one.
    const QList<QWidget *> order = {
        form->electronButton, form->encryptButton, form->passwordBox, form->decryptButton,
        form->openButton,     form->fileNameBox,   form->saveButton,  form->quantumBox,
        form->copyButton,     form->clearButton,   form->pasteButton, form->paletteList,
        form->upperStrip,     form->lowerStrip,    form->textArea,    form->electronButton};
    QCOMPARE(QApplication::focusWidget(), form->electronButton); // the window opens on the mode

    QCOMPARE(tabCycle(Qt::Key_Tab, order.size() - 1), order);
    // The forward round ended on the Electron button, which is where the backward round has to
    // begin.
    QList<QWidget *> backwards = order;
    std::reverse(backwards.begin(), backwards.end());
    QCOMPARE(tabCycle(Qt::Key_Backtab, order.size() - 1), backwards);

    // Ctrl+Tab moved through the text without typing into it; Tab types a tab.
    QCOMPARE(form->textArea->lines(), QStringList({"hello world ", "Hallo Welt"}));
    form->textArea->setFocus();
    // Column 10 is the end of "Hallo Welt", so the tab lands behind the last letter.
    form->textArea->setCaret(TextPosition{1, 10});
    QTest::keyClick(form->textArea, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->textArea);
    QCOMPARE(form->textArea->line(1), QStringLiteral("Hallo Welt\t"));
}

void TestAccessibility::arrowKeysChooseTheMode()
{
    // The arrow keys move by position: the buttons stand one below the other.
    form->protonButton->setGeometry(5, 10, 120, 25);
    form->electronButton->setGeometry(5, 45, 120, 25);
    form->photonButton->setGeometry(5, 80, 120, 20);
    QSignalSpy photonClicks(form->photonButton, &QRadioButton::clicked);
    // From the middle button at y 45, Down finds the one at y 80, and moving there both checks it
    // and gives it the focus.
    QTest::keyClick(form->electronButton, Qt::Key_Down);
    QVERIFY(form->photonButton->isChecked());
    QCOMPARE(QApplication::focusWidget(), form->photonButton);
    QCOMPARE(photonClicks.size(), 1); // the mode's click handler runs

    // Tab comes back into the group on the chosen mode.
    form->textArea->setFocus();
    form->fileList->hide();
    QTest::keyClick(form->textArea, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form->photonButton);
}

// The file list stands between the text and the mode buttons in the Tab order, so once shown it is
// one more stop before the round closes.
void TestAccessibility::tabReachesFileListWhenShown()
{
    form->fileList->addItem(QStringLiteral("notes"));
    form->fileList->show();
    form->textArea->setFocus();
    QTest::keyClick(form->textArea, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form->fileList);
    QTest::keyClick(form->fileList, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->electronButton);
}

void TestAccessibility::colourStripsWorkFromKeyboard()
{
    // Counts across all the ways to press a strip: 1 after the mouse, 3 after Space and Return, 4
    // after the accessible action, and still 4 once the strip is disabled.
    QSignalSpy clicks(form->upperStrip, &ColorPicker::clicked);
    form->quantumBox->setChecked(false); // the strips then restyle the text and stay enabled
    form->textArea->setFocus();
    QTest::mouseClick(form->upperStrip, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(QApplication::focusWidget(), form->textArea); // a click leaves the focus where it was

    form->pasteButton->setFocus();
    // Two presses are needed to get from Paste to the strip, as the palette lies between them.
    QTest::keyClick(form->pasteButton, Qt::Key_Tab);
    QTest::keyClick(form->paletteList, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->upperStrip);
    QTest::keyClick(form->upperStrip, Qt::Key_Space);
    QTest::keyClick(form->upperStrip, Qt::Key_Return);
    QCOMPARE(clicks.size(), 3);

    auto *actions = QAccessible::queryAccessibleInterface(form->upperStrip)->actionInterface();
    QVERIFY(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.size(), 4);
    form->upperStrip->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.size(), 4); // a disabled strip is not pressed
}

void TestAccessibility::listsWorkFromKeyboard()
{
    form->paletteList->clear();
    form->paletteList->addItems({QStringLiteral("ä"), QStringLiteral("ö"), QStringLiteral("ü")});
    // Return and Enter must raise the same signal as a mouse click, since that is what a listener
    // connected to the list hears.
    QSignalSpy clicks(form->paletteList, &ListBox::itemClicked);

    form->pasteButton->setFocus();
    QTest::keyClick(form->pasteButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->paletteList);
    QTest::keyClick(form->paletteList, Qt::Key_Return); // the first item, current but not selected
    QTest::keyClick(form->paletteList, Qt::Key_Down);
    QTest::keyClick(form->paletteList, Qt::Key_Down);
    QTest::keyClick(form->paletteList, Qt::Key_Enter, Qt::KeypadModifier);

    // The two Downs go from row 0 to row 2 without raising a click of their own, so only Return on
    // the first item and Enter on the third are counted.
    QCOMPARE(clicks.size(), 2);
    // The signal's first argument is the item's pointer. It is still valid here because the list
    // has not been refilled since the clicks.
    QCOMPARE(clicks.at(0).at(0).value<QListWidgetItem *>()->text(), QStringLiteral("ä"));
    QCOMPARE(clicks.at(1).at(0).value<QListWidgetItem *>()->text(), QStringLiteral("ü"));
    QCOMPARE(form->paletteList->selectedItems().size(), 1);
    QCOMPARE(form->paletteList->selectedItems().first()->text(), QStringLiteral("ü"));
}

// From row 1 to row 75 of the base range the code is the row plus 0x2F: row 18 gives 0x41, the A,
// and row 75 gives 0x7A, the z. Row 0 is the space, which is spoken as a word. With 76 base rows,
// what a language appends starts at row 76.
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
    // The third appended character, as 76 + 2 = 78.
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
    // Refills the palette for the row's language. The character itself is compared first, so a
    // wrong row number in the table is not mistaken for a wrong spoken name.
    form->applyLanguage(language);
    QCOMPARE(form->paletteList->item(row)->text(), QString(QChar(character)));

    QAccessibleInterface *paletteList = QAccessible::queryAccessibleInterface(form->paletteList);
    // The accessible children match the list's rows one to one, which is why the row number can
    // serve as the child index below.
    QCOMPARE(paletteList->childCount(), form->paletteList->count());
    QAccessibleInterface *item = paletteList->child(row);
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::ListItem);
    QCOMPARE(item->text(QAccessible::Name), spoken);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
