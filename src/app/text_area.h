#pragma once

#include "app/text_lines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class QTextLayout;

// The text area: a view over a list of lines, which the rest of the program
// reads and replaces by index or as a whole. Lines keep every character (U+00A0
// stays U+00A0, a line separator stays inside its line); storing a line drops
// U+0000 and nothing else.
//
// Only the lines in view are laid out, so a whole-text command costs no more
// than handing over the list of lines it made, however long the text. A line
// longer than a few thousand characters is shown in pieces, each wrapped on
// its own, so no layout grows with the text.
class TextArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);
    ~TextArea() override;

    // A copy that shares the characters: cheap, and safe to read on another thread.
    QStringList lines() const { return m_text.lines(); }
    int lineCount() const { return int(m_text.lines().size()); }
    QString line(int index) const { return m_text.lines().at(index); }

    // Replaces the whole text in one edit: one undo step, however many lines,
    // as long as the undo history has room for it.
    void setLines(const QStringList &lines);
    // A command's result: written as one edit, and not at all when no line
    // changed, so an idle command leaves no empty undo step.
    void setLinesIfChanged(const QStringList &before, const QStringList &after);
    void setLine(int index, const QString &text);
    void appendLines(const QStringList &lines);
    void clearLines();

    // Inserts text at the caret in place of the selection, as a paste does: CR LF,
    // CR and LF break lines, every other character is kept as it is. One undo step.
    void insertText(const QString &text);
    // The same for a splice made elsewhere (a large paste, made away from the
    // window's thread from the lines and the selection of this moment).
    void applyInsertion(LineSplice splice);

    // The lines joined by line feeds, as Copy puts them on the clipboard.
    QString text() const { return m_text.lines().join(QChar(u'\n')); }
    QString selectedText() const;
    QString textBetween(TextPosition from, TextPosition to) const;

    // The caret, and the other end of the selection.
    TextPosition caret() const { return m_caret; }
    TextPosition anchor() const { return m_anchor; }
    TextPosition selectionStart() const { return std::min(m_caret, m_anchor); }
    TextPosition selectionEnd() const { return std::max(m_caret, m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    void setCaret(TextPosition caret, TextPosition anchor);
    void setCaret(TextPosition caret) { setCaret(caret, caret); }
    void selectAll();
    // Places counted through the whole text, a line feed between lines.
    qint64 offsetOf(TextPosition position) const;
    TextPosition positionAt(qint64 offset) const;
    qint64 characterCount() const;

    void copy() const;
    void cut();
    void paste();

    // Where the caret would stand at this place, in the viewport's coordinates.
    QRect caretRect(TextPosition position) const;
    // The place under this point of the viewport.
    TextPosition positionAtPoint(QPointF point) const;
    // Brings this place into view.
    void showPosition(TextPosition position);

    // Gives the lines at these indexes, in ascending order, a background that
    // stays until the text changes or the next command writes it.
    void markLines(std::vector<qsizetype> indexes);
    void clearMarks();
    const std::vector<qsizetype> &markedLines() const { return m_markedLines; }

    void setFontColor(QRgb argb);
    QRgb fontColor() const;
    void setFontSize(int pointSize);

    // Undo and redo of typing and of whole-text replacements alike.
    void undo();
    void redo();
    bool isUndoAvailable() const { return m_text.canUndo(); }
    bool isRedoAvailable() const { return m_text.canRedo(); }
    // The shown text becomes the start of the history: nothing before it to undo.
    void forgetHistory() { m_text.forgetHistory(); }
    // Whether texts out of sight are still being packed for the history.
    bool isPackingHistory() const { return m_text.textsBeingPacked() > 0; }
    // What the undo history holds of the texts out of sight, roughly, in bytes.
    qint64 historyBytes() const { return m_text.heldBytes(); }

    // How much the undo history may keep of the texts that edits took away and
    // put in, in bytes, roughly; past it older steps are forgotten, and a
    // replacement larger than that cannot be undone.
    static void setUndoHistoryLimit(qint64 bytes) { TextLines::setHistoryLimit(bytes); }
    // Whether replacing the whole text by these lines could be undone.
    bool canUndoReplacingWith(const QStringList &lines) const;

    // Whether the text changed, by typing or by a command, since it was last
    // marked unchanged; undo back to that point makes it unchanged again.
    bool isChanged() const { return m_text.isChanged(); }
    void markUnchanged() { m_text.markUnchanged(); }

signals:
    void entered();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Lines are shown in pieces; each piece has a place in the order of all pieces.
    struct Piece {
        qsizetype line;
        qsizetype start; // in the line
        qsizetype end;
    };
    // A row of the view: a piece, and a row of its layout.
    struct Row {
        qsizetype piece = 0;
        int row = 0;
    };

    void edit(LineSplice splice);
    void replaceSelection(const QString &text, LineSplice::Kind kind);
    void erase(bool forwards, bool word);
    void textChanged();
    void moveCaret(TextPosition to, bool select);
    void selectWordAt(TextPosition at);

    qsizetype pieceCount() const;
    qsizetype firstPieceOf(qsizetype line) const;
    Piece piece(qsizetype index) const;
    qsizetype pieceAt(TextPosition position) const;
    QTextLayout &layout(qsizetype piece) const;
    int textWidth() const;
    void forgetLayouts();
    void updateScrollBar();

    // Moves through rows in view order; false at either end of the text.
    bool nextRow(Row &row) const;
    bool previousRow(Row &row) const;
    Row rowOf(TextPosition position) const;
    TextPosition positionInRow(Row row, qreal x) const;
    qreal caretX() const;
    TextPosition verticalMove(int rows) const;
    TextPosition rowEdge(bool end) const;
    TextPosition characterStep(TextPosition from, bool forwards) const;
    TextPosition wordStep(TextPosition from, bool forwards) const;
    int visibleRows() const;
    void scrollRows(int rows);
    void setTop(Row top);

    TextLines m_text;
    TextPosition m_caret;
    TextPosition m_anchor;
    qreal m_goalX = -1;  // where up and down aim, kept while they repeat
    int m_wheelTurn = 0; // of rows to scroll, in 120ths
    Row m_top;
    bool m_caretShown = false;
    QBasicTimer m_blink;
    std::vector<qsizetype> m_markedLines;

    mutable std::vector<qsizetype>
        m_firstPieces; // per line, and the count after; empty when every line is one piece
    mutable bool m_piecesKnown = false;
    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> m_layouts;
    mutable std::vector<qint64> m_lineOffsets;
    mutable qint64 m_characterCount = -1; // not counted yet
};
