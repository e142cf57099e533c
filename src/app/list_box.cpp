#include "app/list_box.h"

#include <QKeyEvent>

void ListBox::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    emit exited();
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    QListWidgetItem *item = currentItem();
    if (item && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The current item need not be selected yet, and a click selects it.
        setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        emit itemClicked(item);
        return;
    }
    QListWidget::keyPressEvent(event);
}
