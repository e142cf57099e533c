#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A vertical strip of hues. A click picks the colour under the pointer and
// then reports the click; a disabled strip ignores clicks. Reached with Tab,
// Space or Enter reports a click that keeps the colour picked last. Its
// tooltip follows the pointer and says what a click on the band under it runs.
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QColor colorAt(int y) const;

    // The name of the band a colour lies in: "red", "orange", "yellow", "green",
    // "cyan", "blue" or "magenta".
    static QString bandName(const QColor &color);

    using ToolTipText = std::function<QString(const QColor &band)>;
    void setToolTipText(ToolTipText text) { m_toolTipText = std::move(text); }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_color = Qt::red;
    bool m_pressed = false;
    ToolTipText m_toolTipText;
};
