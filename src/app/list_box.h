#pragma once

#include <QListWidget>

// A list that reports losing the focus.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
