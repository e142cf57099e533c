/*
 * Paints two plain widgets over their whole rectangle: a white box with a grey border, and a solid
 * red bar.
 */
#include "app/shapes.h"

#include <QPainter>

Frame::Frame(bool rounded, QWidget *parent) : QWidget(parent), m_rounded(rounded) {}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, m_rounded);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    // Half a pixel in on each side centres the 1-pixel pen on whole pixels: a width of 100 runs
    // from 0.5 to 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_rounded)
        p.drawRoundedRect(r, 6, 6);
    else
        p.drawRect(r);
}

Line::Line(QWidget *parent) : QWidget(parent) {}

void Line::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF, 0x00, 0x00));
}
