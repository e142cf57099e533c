#pragma once

#include <QWidget>

// A filled frame behind a group of controls; rounded for the inner frames.
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(bool rounded, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_rounded;
};

// A red separator line; it fills its own rectangle.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
