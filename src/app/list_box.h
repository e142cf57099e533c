#pragma once

#include <QListWidget>

// A list whose items all have one height and that reports losing the focus.
// Enter on the current item reports a click on it, so the list also works
// from the keyboard.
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
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_itemHeight = 0; // 0: the style's own height
};
