#pragma once

#include <QListWidget>

// A list that reports losing the focus. Enter on the current item reports a
// click on it, so the list also works from the keyboard.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
