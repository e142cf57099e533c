#pragma once

#include <QListWidget>

// A list whose items all have one height and that reports losing the focus.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }

signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_itemHeight = 0; // 0: the style's own height
};
