#include "app/color_picker.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

ColorPicker::ColorPicker(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus); // a click must not take the focus from the text
}

QColor ColorPicker::colorAt(int y) const
{
    const int span = qMax(height() - 1, 1);
    const double hue = qBound(0.0, double(y) / span, 1.0);
    return QColor::fromHsvF(hue < 1.0 ? hue : 0.0, 1.0, 1.0);
}

void ColorPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsvF(i < 6 ? i / 6.0 : 0.0, 1.0, 1.0));
    p.fillRect(rect(), g);
    if (!isEnabled())
        p.fillRect(rect(), QColor(255, 255, 255, 150));
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 2)); // seen on every hue
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void ColorPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_color = colorAt(int(event->position().y()));
}

void ColorPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void ColorPicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
