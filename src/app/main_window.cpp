/*
 * Builds the main window's controls, connects their signals to the handlers and holds small
 * helpers for enabling commands, closing the file list and showing status. Each control has the
 * window or a frame inside it as parent, so Qt deletes them along with the window. Counts go in
 * through setCounts and come out as text from statusSummary, while setStatusColor changes only how
 * the status line looks.
 */
#include "app/main_window.h"

#include "app/color_picker.h"
#include "app/desktop_identity.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/shapes.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    // The order matters: the later steps need the controls that createControls makes, and wiring
    // comes before startUp, so signals the controls emit from then on reach their handlers.
    createControls();
    loadDesignState();
    wireHandlers();
    startUp();
    setUpAccessibility();
    setUpToolTips();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    setWindowTitle(QStringLiteral("Quantum encryption technology"));
    setWindowIcon(appIcon());
    setAutoFillBackground(true);
    QPalette background = palette();
    // The value reads as alpha, red, green, blue: FF is opaque, then DA, F5 and FA, a pale blue.
    background.setColor(QPalette::Window, QColor::fromRgba(0xFFDAF5FA));
    setPalette(background);
    // The window is still hidden, so Qt holds the resize event back until it is shown, and layOut
    // does not run before the controls below exist.
    resize(484, 528);

    // The order of creation sets the default Tab order and the stacking of siblings, where a later
    // one lies on top.
    textArea = new TextArea(this);
    copyButton = new QPushButton(QStringLiteral("Copy"), this);
    clearButton = new QPushButton(QStringLiteral("Clear"), this);
    pasteButton = new QPushButton(QStringLiteral("Paste"), this);
    statusLine = new QLabel(this);
    modeFrame = new Frame(false, this);
    // Radio buttons with the same parent exclude each other, so the three modes must share this
    // frame.
    protonButton = new QRadioButton(QStringLiteral("Proton"), modeFrame);
    electronButton = new QRadioButton(QStringLiteral("Electron"), modeFrame);
    photonButton = new QRadioButton(QStringLiteral("Photon"), modeFrame);
    commandFrame = new Frame(false, this);
    encryptFrame = new Frame(true, commandFrame);
    encryptButton = new QToolButton(encryptFrame);
    decryptFrame = new Frame(true, commandFrame);
    decryptButton = new QToolButton(decryptFrame);
    passwordFrame = new Frame(true, commandFrame);
    passwordBox = new EditBox(passwordFrame);
    fileFrame = new Frame(false, this);
    fileNameBox = new EditBox(QStringLiteral("File"), fileFrame);
    saveButton = new QPushButton(QStringLiteral("Save"), fileFrame);
    openButton = new QPushButton(QStringLiteral("Open"), fileFrame);
    paletteList = new ListBox(this);
    fileList = new ListBox(this);
    upperRule = new Line(this);
    lowerRule = new Line(this);
    quantumBox = new QCheckBox(QStringLiteral("Quantum"), this);
    passwordLockTimer = new QTimer(this);
    lowerStrip = new ColorPicker(this);
    upperStrip = new ColorPicker(this);

    electronButton->setChecked(true);
    encryptButton->setText(QStringLiteral("Encrpt"));
    decryptButton->setText(QStringLiteral("Dencrypt"));
    encryptButton->setAutoRaise(true);
    decryptButton->setAutoRaise(true);
    quantumBox->setChecked(true);
    fileList->setGeometry(276, 136, 104, 320);
    // Fires once, three seconds after its start, and then stays idle until started again.
    passwordLockTimer->setInterval(3000);
    passwordLockTimer->setSingleShot(true);
}

void MainWindow::wireHandlers()
{
    connect(copyButton, &QPushButton::clicked, this, &MainWindow::copyClicked);
    connect(clearButton, &QPushButton::clicked, this, &MainWindow::clearClicked);
    connect(pasteButton, &QPushButton::clicked, this, &MainWindow::pasteClicked);
    connect(quantumBox, &QCheckBox::clicked, this, &MainWindow::quantumClicked);
    connect(passwordLockTimer, &QTimer::timeout, this, &MainWindow::passwordLockEnded);
    // clicked, unlike toggled, is not emitted by setChecked, so choosing a mode from code does not
    // run modeClicked.
    connect(protonButton, &QRadioButton::clicked, this, &MainWindow::modeClicked);
    connect(electronButton, &QRadioButton::clicked, this, &MainWindow::modeClicked);
    connect(photonButton, &QRadioButton::clicked, this, &MainWindow::modeClicked);
    connect(textArea, &TextArea::entered, this, &MainWindow::textAreaEntered);
    connect(encryptButton, &QToolButton::clicked, this, &MainWindow::encryptClicked);
    connect(decryptButton, &QToolButton::clicked, this, &MainWindow::decryptClicked);
    connect(upperStrip, &ColorPicker::clicked, this, &MainWindow::upperStripClicked);
    connect(lowerStrip, &ColorPicker::clicked, this, &MainWindow::lowerStripClicked);
    connect(saveButton, &QPushButton::clicked, this, &MainWindow::saveClicked);
    connect(openButton, &QPushButton::clicked, this, &MainWindow::openClicked);
    connect(fileNameBox, &EditBox::entered, this, &MainWindow::fileNameBoxEntered);
    connect(fileList, &ListBox::itemClicked, this, &MainWindow::fileListItemClicked);
    connect(fileList, &ListBox::exited, this, &MainWindow::fileListLeft);
    connect(passwordBox, &EditBox::entered, this, &MainWindow::passwordBoxEntered);
    connect(paletteList, &ListBox::itemClicked, this, &MainWindow::paletteItemClicked);
    connect(passwordBox, &EditBox::keyDown, this, &MainWindow::passwordBoxKeyPressed);
    connect(fileNameBox, &EditBox::keyDown, this, &MainWindow::fileNameBoxKeyPressed);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut(); // FormResize
}

void MainWindow::unlockCipherCommands()
{
    encryptButton->setEnabled(true);
    decryptButton->setEnabled(true);
}

// A disabled strip gets no mouse or key input and is painted under a pale veil; enabling it ends
// both.
void MainWindow::unlockRadixCommands()
{
    upperStrip->setEnabled(true);
    lowerStrip->setEnabled(true);
}

void MainWindow::closeFileList(int margin)
{
    // The margin is all the width left beside the text area, both sides together: a window 484
    // wide and a margin of 20 give 464. The height stays.
    textArea->resize(width() - margin, textArea->height());
    fileList->hide();
}

void MainWindow::startPasswordLock()
{
    // A running timer is left alone, so repeated calls cannot put off its end: calls at 0 and 2
    // seconds end the wait at 3 seconds, not at 5.
    if (!passwordLockTimer->isActive())
        passwordLockTimer->start();
}

QString MainWindow::statusSummary() const
{
    // Each arg fills the lowest marker left, so the order of the calls must match the numbers: 2
    // lines, 10 units read and 12 written give "Line: 2 Number of characters: 10 to 12".
    return QStringLiteral("Line: %1 Number of characters: %2 to %3")
        .arg(textArea->lineCount())
        .arg(m_unitsRead)
        .arg(m_unitsWritten);
}

void MainWindow::setCounts(qint64 read, qint64 written)
{
    // Only stores the counts; the status line keeps its text until someone sets it from
    // statusSummary.
    m_unitsRead = read;
    m_unitsWritten = written;
}

void MainWindow::setStatusColor(QRgb argb)
{
    // palette() cannot be changed in place, so a copy is altered and set back. The alpha byte
    // counts: 0xFFFF0000 is opaque red, while 0x00FF0000 would make the text invisible.
    QPalette p = statusLine->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(argb));
    statusLine->setPalette(p);
}
