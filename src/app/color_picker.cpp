/*
 * Paints a strip of hues and turns heights on it into colours. colorAt and the gradient use the
 * same scale, red at the top and once round the hue circle to red at the bottom, so the colour
 * picked is the one seen. The press stores the colour and the release reports the click, so a
 * listener finds it in color().
 */
#include "app/color_picker.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

ColorPicker::ColorPicker(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus); // a click must not take the focus from the text
    setMouseTracking(true);       // for the tooltip to follow the pointer
}

QColor ColorPicker::colorAt(int y) const
{
    // With a height of 101 the span is 100: y 50 gives hue 0.5, cyan, and y 100 gives 1.0, which
    // becomes 0.0, red again. The span is at least 1 so that a flat strip does not divide by zero,
    // and a y outside the strip is clamped.
    const int span = qMax(height() - 1, 1);
    const double hue = qBound(0.0, double(y) / span, 1.0);
    return QColor::fromHsvF(hue < 1.0 ? hue : 0.0, 1.0, 1.0);
}

QString ColorPicker::bandName(const QColor &color)
{
    // The red band wraps round the end of the circle: 350 and 10 are both red, while 15 is orange.
    const int hue = color.hsvHue(); // -1 for grey, which the strip does not hold
    if (hue < 15 || hue >= 335)
        return QStringLiteral("red");
    if (hue < 40)
        return QStringLiteral("orange");
    if (hue < 70)
        return QStringLiteral("yellow");
    if (hue < 160)
        return QStringLiteral("green");
    if (hue < 200)
        return QStringLiteral("cyan");
    if (hue < 260)
        return QStringLiteral("blue");
    return QStringLiteral("magenta");
}

bool ColorPicker::event(QEvent *event)
{
    // Disabled strips get this event too: they say what a click would run.
    if (event->type() == QEvent::ToolTip && m_toolTipText) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), m_toolTipText(colorAt(help->pos().y())), this);
        return true;
    }
    return QWidget::event(event);
}

void ColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    // Only moves a tooltip already shown; the first one comes from the ToolTip event.
    if (m_toolTipText && QToolTip::isVisible())
        QToolTip::showText(event->globalPosition().toPoint(),
                           m_toolTipText(colorAt(int(event->position().y()))), this);
    QWidget::mouseMoveEvent(event);
}

void ColorPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    // Seven stops 60 degrees apart: stop 3 lies halfway down with hue 180, and stop 6 is red
    // again.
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
    // Cleared wherever the button is released, so dragging off the strip drops the click.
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
