/*
 * Lets QLineEdit handle focus and keys first, so listeners find the box already up to date.
 */
#include "app/edit_box.h"

#include <QKeyEvent>

void EditBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit entered();
}

void EditBox::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    emit keyDown(event->key());
}
