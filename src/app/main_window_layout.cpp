#include "app/main_window.h"

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/shapes.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace {

int truncated(double x)
{
    return static_cast<int>(std::trunc(x));
}

// A size that comes out negative in a very small window leaves the control empty.
void place(QWidget *control, int x, int y, int width, int height)
{
    control->setGeometry(x, y, qMax(width, 0), qMax(height, 0));
}

} // namespace

// Three framed columns in the golden ratio 1 : 1.618 : 1 across the top, the status line
// between two red lines, the editing buttons, and below them the palette, the two colour strips
// and the text area, which take the remaining height. Positions inside a frame are relative
// to the frame.
void MainWindow::layOut()
{
    const int W = width();
    const int H = height();
    const double side = W / 3.618;
    const double middle = side * 1.618;
    const double third = W / 3.0;
    const int sideWidth = truncated(side - 5);
    const int middleWidth = truncated(middle - 10);
    const int buttonWidth = truncated(third - 5);

    fileList->hide();

    place(textArea, 70, 190, W - 75, H - 200);
    // Read back: the height the text area really took decides the colour strips.
    const int stripHeight = truncated(textArea->height() / 2.0 - 10);

    place(paletteList, 5, 190, 35, H - 200);
    place(upperStrip, 45, paletteList->y() + 5, 20, stripHeight - 10);
    place(lowerStrip, 45, upperStrip->y() + stripHeight + 15, 20, stripHeight - 10);
    place(statusLine, sideWidth + 10, 130, W - sideWidth - 15, 20);
    place(quantumBox, 5, 125, sideWidth - 10, 30);

    place(modeFrame, 5, 3, sideWidth, 120);
    place(commandFrame, sideWidth + 10, 3, middleWidth, 120);
    place(fileFrame, sideWidth + 15 + middleWidth, 3, sideWidth, 120);

    place(protonButton, 5, 10, sideWidth - 10, 25);
    place(electronButton, 5, 45, sideWidth - 10, 25);
    place(photonButton, 5, 80, sideWidth - 10, 20);

    place(copyButton, 5, 157, buttonWidth, 30);
    place(clearButton, buttonWidth + 10, 157, buttonWidth, 30);
    place(pasteButton, 2 * buttonWidth + 15, 157, buttonWidth, 30);

    place(saveButton, 5, 77, sideWidth - 10, 35);
    place(openButton, 5, 5, sideWidth - 10, 35);
    place(fileNameBox, 5, 45, sideWidth - 10, 35);

    place(encryptFrame, 3, 3, middleWidth - 10, 35);
    place(passwordFrame, 5, 41, middleWidth - 10, 35);
    place(decryptFrame, 5, 80, middleWidth - 10, 35);

    // The commands reach 7 above their frames.
    place(encryptButton, 5, -7, middleWidth - 20, 25);
    place(decryptButton, 5, -7, middleWidth - 20, 25);
    place(passwordBox, 15, 3, middleWidth - 37, 30);

    place(upperRule, 5, 128, W - 10, 1);
    place(lowerRule, 5, 153, W - 10, lowerRule->height());
}
