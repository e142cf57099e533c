/*
 * Builds the main window and holds the small helpers that its handlers share. The constructor
 * creates the controls, gives them their first state, connects their signals and only then runs
 * FormCreate, so every later step can use the control pointers. Sizes set here are provisional,
 * because each resize event hands the layout to anaekran. The helpers keep the recurring rules in
 * one place: which commands are enabled, how wide the text area is, and what the status line says
 * from the stored counts.
 */
#include "app/tform2.h"

#include "app/color_picker.h"
#include "app/desktop_identity.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/shapes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

TForm2::TForm2(QWidget *parent) : QWidget(parent)
{
    createControls();
    loadDesignState();
    wireHandlers();
    FormCreate();
    setUpAccessibility();
}

// The controls need no deletion here: each has the window or one of its frames as Qt parent, and a
// parent deletes its children.
TForm2::~TForm2() = default;

void TForm2::createControls()
{
    setWindowTitle(QStringLiteral("Quantum encryption technology"));
    setWindowIcon(appIcon());
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(0xFFDAF5FA));
    setPalette(background);
    // The window is not shown yet, so Qt holds the resize event back until it is. That matters
    // because resizeEvent leads to anaekran, which uses controls that do not exist at this point.
    resize(484, 528);

    Memo1 = new Memo(this);
    Button3 = new QPushButton(QStringLiteral("Copy"), this);
    Button4 = new QPushButton(QStringLiteral("Clear"), this);
    Button5 = new QPushButton(QStringLiteral("Paste"), this);
    Label1 = new QLabel(this);
    Rectangle1 = new Frame(false, this);
    // The shared parent makes the three mode buttons exclusive: Qt unchecks the others when one is
    // checked. It also makes their positions relative to the frame.
    RadioButton1 = new QRadioButton(QStringLiteral("Proton"), Rectangle1);
    RadioButton2 = new QRadioButton(QStringLiteral("Electron"), Rectangle1);
    RadioButton3 = new QRadioButton(QStringLiteral("Photon"), Rectangle1);
    Rectangle2 = new Frame(false, this);
    RoundRect1 = new Frame(true, Rectangle2);
    SpeedButton1 = new QToolButton(RoundRect1);
    RoundRect2 = new Frame(true, Rectangle2);
    SpeedButton2 = new QToolButton(RoundRect2);
    RoundRect3 = new Frame(true, Rectangle2);
    Edit1 = new EditBox(RoundRect3);
    Rectangle3 = new Frame(false, this);
    Edit3 = new EditBox(QStringLiteral("File"), Rectangle3);
    Button6 = new QPushButton(QStringLiteral("Save"), Rectangle3);
    Button7 = new QPushButton(QStringLiteral("Open"), Rectangle3);
    ListBox3 = new ListBox(this);
    ListBox2 = new ListBox(this);
    Line1 = new Line(this);
    Line2 = new Line(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Quantum"), this);
    Timer1 = new QTimer(this);
    ColorPicker2 = new ColorPicker(this);
    ColorPicker1 = new ColorPicker(this);

    RadioButton2->setChecked(true);
    SpeedButton1->setText(QStringLiteral("Encrpt"));
    SpeedButton2->setText(QStringLiteral("Dencrypt"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton2->setAutoRaise(true);
    CheckBox1->setChecked(true);
    // Holds only until the first listing, when placeFileList computes a new place; anaekran hides
    // this list but never positions it.
    ListBox2->setGeometry(276, 136, 104, 320);
    Timer1->setInterval(3000);
    // One timeout per start: three seconds after enableTimer1, Timer1Timer shows and enables the
    // password box again.
    Timer1->setSingleShot(true);
}

// The buttons use clicked rather than toggled, so setChecked called from code does not run a
// handler as a user's click would.
void TForm2::wireHandlers()
{
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm2::CheckBox1Click);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm2::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm2::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TForm2::RadioButton3Click);
    connect(Memo1, &Memo::entered, this, &TForm2::Memo1Enter);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm2::SpeedButton2Click);
    connect(ColorPicker1, &ColorPicker::clicked, this, &TForm2::ColorPicker1Click);
    connect(ColorPicker2, &ColorPicker::clicked, this, &TForm2::ColorPicker2Click);
    connect(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm2::Button7Click);
    connect(Edit3, &EditBox::entered, this, &TForm2::Edit3Enter);
    connect(ListBox2, &ListBox::itemClicked, this, &TForm2::ListBox2ItemClick);
    connect(ListBox2, &ListBox::exited, this, &TForm2::ListBox2Exit);
    connect(Edit1, &EditBox::entered, this, &TForm2::Edit1Enter);
    connect(ListBox3, &ListBox::itemClicked, this, &TForm2::ListBox3ItemClick);
    connect(Edit1, &EditBox::keyDown, this, &TForm2::Edit1KeyDown);
    connect(Edit3, &EditBox::keyDown, this, &TForm2::Edit3KeyDown);
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Also closes an open file list, since anaekran hides ListBox2 and gives the text area its
    // full width.
    anaekran(); // FormResize
}

// A successful cipher command disables its own button; this lifts that lock once the text, the
// mode or the password may have changed.
void TForm2::unlockCipherCommands()
{
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(true);
}

void TForm2::unlockRadixCommands()
{
    ColorPicker1->setEnabled(true);
    ColorPicker2->setEnabled(true);
}

void TForm2::closeFileList(int margin)
{
    // Undoes the narrowing by placeFileList. The text area starts at x 70, so in a window 484 wide
    // a margin of 75 gives a width of 409 and leaves 5 free at the right, while 70 gives 414 and
    // reaches the edge.
    Memo1->resize(width() - margin, Memo1->height());
    ListBox2->hide();
}

void TForm2::enableTimer1()
{
    // Calling start() on a running QTimer would begin the three seconds again and delay the return
    // of the password box.
    if (!Timer1->isActive())
        Timer1->start();
}

// The line count is read from the text area now, the other two numbers from the last setCounts, so
// a command must store its lines and counts before it asks for this text.
QString TForm2::statusSummary() const
{
    return QStringLiteral("Line: %1 Number of characters: %2 to %3")
        .arg(Memo1->lineCount())
        .arg(m_unitsRead)
        .arg(m_unitsWritten);
}

void TForm2::setCounts(qint64 read, qint64 written)
{
    m_unitsRead = read;
    m_unitsWritten = written;
}

void TForm2::setStatusColor(QRgb argb)
{
    // Changes one role in a copy of the label's palette, so its other colours stay. The colour
    // outlasts later setText calls until this is called again.
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(argb));
    Label1->setPalette(p);
}
