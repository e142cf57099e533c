/*
 * Gives rows a common height through a delegate that asks the list for it, and turns Enter and
 * lost focus into signals.
 */
#include "app/list_box.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    explicit FixedHeightDelegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is replaced; the width still comes from the style.
        if (m_list->itemHeight() > 0)
            size.setHeight(m_list->itemHeight());
        return size;
    }

private:
    ListBox *m_list;
};

} // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new FixedHeightDelegate(this));
    // Lets the view measure one row and use that size for the others.
    setUniformItemSizes(true);
}

void ListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    // The delegate is asked again only on a new layout, so without this the old height would stay.
    doItemsLayout();
}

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
