#pragma once

#include <QColor>
#include <QWidget>

// A vertical strip of hues. A click picks the colour under the pointer and
// then reports the click; a disabled strip ignores clicks. Reached with Tab,
// Space or Enter reports a click that keeps the colour picked last.
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QColor colorAt(int y) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_color = Qt::red;
    bool m_pressed = false;
};
