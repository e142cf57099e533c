#include "app/tform2.h"

#include "app/color_picker.h"
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
#include "app/shapes.h"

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
void TForm2::anaekran()
{
    const int W = width();
    const int H = height();
    const double gen = W;
    const double ax = gen / 3.618;
    const double bx = ax * 1.618;
    const double cx = gen / 3;
    const int oran1 = truncated(ax - 5);
    const int oran2 = truncated(bx - 10);
    const int oran3 = truncated(cx - 5);

    ListBox2->hide();

    place(Memo1, 70, 190, W - 75, H - 200);
    // Read back: the height the text area really took decides the colour strips.
    const double yuk = Memo1->height() / 2.0;
    const int oran4 = truncated(yuk - 10);

    place(ListBox3, 5, 190, 35, H - 200);
    place(ColorPicker1, 45, ListBox3->y() + 5, 20, oran4 - 10);
    place(ColorPicker2, 45, ColorPicker1->y() + oran4 + 15, 20, oran4 - 10);
    place(Label1, oran1 + 10, 130, W - oran1 - 15, 20);
    place(CheckBox1, 5, 125, oran1 - 10, 30);

    place(Rectangle1, 5, 3, oran1, 120);
    place(Rectangle2, oran1 + 10, 3, oran2, 120);
    place(Rectangle3, oran1 + 15 + oran2, 3, oran1, 120);

    place(RadioButton1, 5, 10, oran1 - 10, 25);
    place(RadioButton2, 5, 45, oran1 - 10, 25);
    place(RadioButton3, 5, 80, oran1 - 10, 20);

    place(Button3, 5, 157, oran3, 30);
    place(Button4, oran3 + 10, 157, oran3, 30);
    place(Button5, 2 * oran3 + 15, 157, oran3, 30);

    place(Button6, 5, 77, oran1 - 10, 35);
    place(Button7, 5, 5, oran1 - 10, 35);
    place(Edit3, 5, 45, oran1 - 10, 35);

    place(RoundRect1, 3, 3, oran2 - 10, 35);
    place(RoundRect3, 5, 41, oran2 - 10, 35);
    place(RoundRect2, 5, 80, oran2 - 10, 35);

    // The commands reach 7 above their frames.
    place(SpeedButton1, 5, -7, oran2 - 20, 25);
    place(SpeedButton2, 5, -7, oran2 - 20, 25);
    place(Edit1, 15, 3, oran2 - 37, 30);

    place(Line1, 5, 128, W - 10, 1);
    place(Line2, 5, 153, W - 10, Line2->height());
}
