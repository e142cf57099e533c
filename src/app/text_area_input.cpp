/*
 * Turns key, input method, mouse, wheel and menu events into calls that move the caret, select,
 * scroll or edit. A key press is tried as Ctrl+Tab, then as a caret move, then as a command, then
 * as typed text, and what is left goes to the base class. Two fields carry state from event to
 * event: m_goalX holds the x that repeated vertical moves aim at, and m_wheelTurn the part of a
 * wheel turn not yet scrolled. The blink timer runs only between gaining and losing focus.
 */
#include "app/text_area.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <functional>

namespace {

bool isPrintable(const QString &typed)
{
    if (typed.isEmpty())
        return false;
    // The first character decides. Keys such as Esc can arrive with a control character as their
    // text, and that must not end up in the document.
    const QChar c = typed.front();
    return c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

} // namespace

void TextArea::timerEvent(QTimerEvent *event)
{
    // The base classes may run timers of their own, which must still reach them.
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    // Repaints only the caret's strip, one pixel wider on each side, not the whole view at every
    // blink.
    viewport()->update(caretRect(m_caret).adjusted(-1, 0, 1, 0));
}

void TextArea::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The flash time covers one showing and one hiding, so the timer runs at half of it: 1000 ms
    // toggles every 500. At 0 or less the system wants no blinking, and the caret stays steady.
    if (const int flash = QApplication::cursorFlashTime(); flash > 0)
        m_blink.start(flash / 2, this);
    m_caretShown = true;
    viewport()->update();
    emit entered();
}

void TextArea::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_caretShown = false;
    viewport()->update();
}

bool TextArea::event(QEvent *event)
{
    // Tab types a tab, so Ctrl+Tab is the way out of the text to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !key->modifiers().testFlag(Qt::ControlModifier)) {
            // Called directly, because QWidget::event would use a plain Tab to move the focus
            // before keyPressEvent saw it.
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    using Key = QKeySequence::StandardKey;
    const auto is = [event](Key key) { return event->matches(key); };
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && event->modifiers().testFlag(Qt::ControlModifier)) {
        // Shift+Tab can arrive as Backtab or as Tab with Shift held, so either one means
        // backwards.
        const bool backwards =
            event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        QAbstractScrollArea::focusNextPrevChild(!backwards);
        return;
    }

    // Moves of the caret, each alone or extending the selection.
    struct Move {
        Key alone;
        Key selecting;
        // A function, so that only the move whose key matched is worked out, and only after
        // m_goalX has been set for it.
        std::function<TextPosition()> to;
        bool vertical = false;
    };
    const TextPosition end{std::max(lineCount() - 1, 0),
                           lineCount() ? m_text.lines().last().size() : 0};
    const Move moves[] = {
        {Key::MoveToNextChar, Key::SelectNextChar, [&] { return characterStep(m_caret, true); }},
        {Key::MoveToPreviousChar, Key::SelectPreviousChar,
         [&] { return characterStep(m_caret, false); }},
        {Key::MoveToNextWord, Key::SelectNextWord, [&] { return wordStep(m_caret, true); }},
        {Key::MoveToPreviousWord, Key::SelectPreviousWord,
         [&] { return wordStep(m_caret, false); }},
        {Key::MoveToStartOfLine, Key::SelectStartOfLine, [&] { return rowEdge(false); }},
        {Key::MoveToEndOfLine, Key::SelectEndOfLine, [&] { return rowEdge(true); }},
        {Key::MoveToStartOfDocument, Key::SelectStartOfDocument, [] { return TextPosition{}; }},
        {Key::MoveToEndOfDocument, Key::SelectEndOfDocument, [&] { return end; }},
        {Key::MoveToNextLine, Key::SelectNextLine, [&] { return verticalMove(1); }, true},
        {Key::MoveToPreviousLine, Key::SelectPreviousLine, [&] { return verticalMove(-1); }, true},
        {Key::MoveToNextPage, Key::SelectNextPage, [&] { return verticalMove(visibleRows()); },
         true},
        {Key::MoveToPreviousPage, Key::SelectPreviousPage,
         [&] { return verticalMove(-visibleRows()); }, true},
    };
    for (const Move &move : moves) {
        const bool select = is(move.selecting);
        if (!select && !is(move.alone))
            continue;
        // The first vertical move of a run notes the caret's x and later ones find it set, so
        // passing through a short line does not pull the caret to the left for good.
        if (move.vertical && m_goalX < 0)
            m_goalX = caretX();
        moveCaret(move.to(), select);
        // A sideways move ends the run, and the next vertical one starts from the new x.
        if (!move.vertical)
            m_goalX = -1;
        return;
    }

    // Shortcuts are tested before typed text, so a key that is both acts as the shortcut.
    // Backspace counts here only alone or with Shift, and a character is typed only without Ctrl
    // and Meta; other combinations fall through to the end.
    if (is(Key::Undo))
        undo();
    else if (is(Key::Redo))
        redo();
    else if (is(Key::Copy))
        copy();
    else if (is(Key::Cut))
        cut();
    else if (is(Key::Paste))
        paste();
    else if (is(Key::SelectAll))
        selectAll();
    else if (is(Key::DeleteStartOfWord))
        erase(false, true);
    else if (is(Key::DeleteEndOfWord))
        erase(true, true);
    else if (is(Key::Delete))
        erase(true, false);
    else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        erase(false, false);
    else if (is(Key::InsertParagraphSeparator) || is(Key::InsertLineSeparator))
        replaceSelection(QStringLiteral("\n"), LineSplice::Kind::Command);
    else if (event->key() == Qt::Key_Tab)
        replaceSelection(QStringLiteral("\t"), LineSplice::Kind::Typing);
    else if (event->key() == Qt::Key_Backtab)
        ; // types nothing, and moves nowhere without Ctrl
    else if (isPrintable(event->text()) &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        replaceSelection(event->text(), LineSplice::Kind::Typing);
    else {
        // The base class ignores keys it has no use for, which lets one such as Esc go on to the
        // parent; that is why this branch returns before the accept below.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextArea::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text enters the document, replacing the selection as typed text does.
    if (!event->commitString().isEmpty())
        replaceSelection(event->commitString(), LineSplice::Kind::Typing);
    event->accept();
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
        // caretRect counts from the viewport, while the input method asks in coordinates of the
        // whole widget.
        return caretRect(m_caret).translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret.column);
    case Qt::ImAnchorPosition:
        // The input method is given just the caret's line, so an anchor in another line has no
        // column there. With the caret at column 4 it gets 4 for both, which reads as no
        // selection.
        return int(m_anchor.line == m_caret.line ? m_anchor.column : m_caret.column);
    case Qt::ImSurroundingText:
        return lineCount() ? line(int(m_caret.line)) : QString();
    case Qt::ImCurrentSelection:
        return selectedText();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TextArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const TextPosition at = positionAtPoint(event->position());
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    // With Shift the old anchor stays and the selection reaches to the click; without it both ends
    // meet there.
    setCaret(at, extend ? m_anchor : at);
}

void TextArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Each move of the pointer above or below the view scrolls one row. The scrolling comes first,
    // so that the place under the pointer is looked up in the rows now shown.
    if (event->position().y() < 0)
        scrollRows(-1);
    else if (event->position().y() > viewport()->height())
        scrollRows(1);
    moveCaret(positionAtPoint(event->position()), true);
}

void TextArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept(); // the press did the work
}

void TextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectWordAt(positionAtPoint(event->position()));
}

void TextArea::wheelEvent(QWheelEvent *event)
{
    // A notch is 120; a touchpad sends parts of one, which add up.
    m_wheelTurn += event->angleDelta().y() * QApplication::wheelScrollLines();
    // At 3 lines a notch, 120 * 3 = 360 scrolls 3 rows. A touchpad step of 30 adds 90 and scrolls
    // none; the next makes 180, which scrolls 1 row and leaves 60. The sign is turned because a
    // positive delta means towards the start of the text.
    scrollRows(-(m_wheelTurn / 120));
    // The remainder keeps its sign, so small steps upwards add up just as those downwards do.
    m_wheelTurn %= 120;
    event->accept();
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu;
    const auto add = [&](const QString &text, QKeySequence::StandardKey key, bool enabled,
                         auto step) {
        QAction *action = menu.addAction(text, this, step);
        // The menu lives only while it is open, so this mainly shows the key beside the entry; at
        // other times keyPressEvent handles it.
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), &TextArea::undo);
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), &TextArea::redo);
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), &TextArea::cut);
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(), &TextArea::copy);
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        &TextArea::paste);
    // The entry is enabled only with a selection, and erase then takes the selection whatever its
    // direction.
    add(tr("Delete"), QKeySequence::Delete, hasSelection(), [this] { erase(true, false); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, lineCount() > 0, &TextArea::selectAll);
    // Returns only once the menu has closed, so the local menu outlives the choice made in it.
    menu.exec(event->globalPos());
}
