/*
 * Answers assistive technology on behalf of a TextArea. Qt speaks in character offsets and the
 * text area in lines and columns, so nearly every method converts with positionAt on the way in
 * and offsetOf on the way out. Nothing is stored here: each call reads or changes the widget
 * itself.
 */
#include "app/text_area_accessibility.h"

#include "app/text_area.h"

#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

class TextAreaAccessibility : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextAreaAccessibility(TextArea *area)
        : QAccessibleWidget(area, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the text methods through this cast. It has to name the second base class
        // before the pointer becomes void, since its address differs from that of the object's
        // first base.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return area()->text();
        return QAccessibleWidget::text(kind);
    }

    int characterCount() const override { return int(area()->characterCount()); }

    QString text(int start, int end) const override
    {
        // Offsets outside the text are clamped by positionAt, and an end at or before the start
        // gives an empty string.
        return area()->textBetween(area()->positionAt(start), area()->positionAt(end));
    }

    int cursorPosition() const override { return int(area()->offsetOf(area()->caret())); }
    void setCursorPosition(int position) override
    {
        area()->setCaret(area()->positionAt(position));
    }

    int selectionCount() const override { return area()->hasSelection() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && area()->hasSelection()) {
            *start = int(area()->offsetOf(area()->selectionStart()));
            *end = int(area()->offsetOf(area()->selectionEnd()));
        }
    }
    // There is at most one selection, so adding one replaces the one there is.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Setting the caret where it already stands brings the anchor to it, which leaves nothing
    // selected.
    void removeSelection(int) override { area()->setCaret(area()->caret()); }
    void setSelection(int, int start, int end) override
    {
        // The caret goes to the end and the anchor to the start, as if the range had been selected
        // forwards.
        area()->setCaret(area()->positionAt(end), area()->positionAt(start));
    }

    QRect characterRect(int offset) const override
    {
        const QRect caret = area()->caretRect(area()->positionAt(offset));
        if (!caret.isValid())
            return QRect();
        const QPoint global = area()->viewport()->mapToGlobal(caret.topLeft());
        // caretRect tells the place and the height but not how wide the character is, so the
        // font's average width is used.
        const int width = area()->fontMetrics().averageCharWidth();
        return QRect(global, QSize(width, caret.height()));
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = area()->viewport()->mapFromGlobal(point);
        return int(area()->offsetOf(area()->positionAtPoint(local)));
    }

    void scrollToSubstring(int start, int) override
    {
        area()->showPosition(area()->positionAt(start));
    }

    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    TextArea *area() const { return static_cast<TextArea *>(widget()); }
};

} // namespace

QAccessibleInterface *textAreaAccessibility(const QString &className, QObject *object)
{
    // Qt offers objects of other classes too, and tries the names of base classes in turn; nullptr
    // leaves those to other factories. Qt takes over the object returned below.
    auto *area = qobject_cast<TextArea *>(object);
    if (area && className == QLatin1String("TextArea"))
        return new TextAreaAccessibility(area);
    return nullptr;
}
