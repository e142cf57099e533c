/*
 * Text positions become places on screen in three steps: each line is cut into one or more pieces,
 * each piece gets its own wrapped QTextLayout, and a Row names a piece and a row within that
 * layout. Scrolling, hit testing, caret placement and painting walk these rows from m_top, the row
 * at the top of the viewport. Layouts are made on demand and kept by piece index, so their row
 * numbers hold for one width and font only. When either changes, the layouts must be dropped
 * before m_top and the scroll bar are worked out again. The scroll bar counts pieces, not rows.
 */
#include "app/text_area.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

// A line longer than this is shown in pieces of about this length, each laid
// out on its own, so that showing a line takes time that does not grow with it.
constexpr qsizetype pieceLength = 2048;
// A piece ends after the last space this close to its nominal end, when there is one.
constexpr qsizetype spaceSearch = 256;
// Between the frame and the text, as in Qt's own text edits.
constexpr int margin = 4;

qsizetype piecesOf(qsizetype length)
{
    // Rounds up, so 4096 characters make two pieces and 4097 make three; an empty line still has
    // one.
    return length <= pieceLength ? 1 : (length + pieceLength - 1) / pieceLength;
}

// Where the k-th piece of a long line starts: nominally at k piece lengths,
// or after a space a little before, never inside a surrogate pair. Found
// from the few characters around that place alone.
qsizetype pieceStart(const QString &line, qsizetype k)
{
    if (k == 0)
        return 0;
    // Needs k below piecesOf(line.size()), which keeps the nominal place inside the line. For k =
    // 1 the search tries starts 2048 down to 1793, and a space at 1999 gives 2000.
    const qsizetype nominal = k * pieceLength;
    for (qsizetype i = nominal; i > nominal - spaceSearch; --i)
        if (line.at(i - 1) == u' ')
            return i;
    if (line.at(nominal).isLowSurrogate() && line.at(nominal - 1).isHighSurrogate())
        return nominal - 1;
    return nominal;
}

// The characters that would end a row of the layout are shown by visible
// stand-ins; a line separator breaks the row, as it means to.
QString shownForm(QStringView text)
{
    QString shown = text.toString();
    // One code unit replaces one, so an offset in the layout is also an offset in the piece;
    // caret, selection and hit testing depend on this.
    for (QChar &c : shown) {
        switch (c.unicode()) {
        case u'\n':
            c = QChar(u'\u240A'); // SYMBOL FOR LINE FEED
            break;
        case u'\r':
            c = QChar(u'\u240D'); // SYMBOL FOR CARRIAGE RETURN
            break;
        case u'\u2029':
            c = QChar(u'\u00B6'); // PILCROW SIGN
            break;
        default:
            break;
        }
    }
    return shown;
}

} // namespace

// --- Pieces and their layouts ---------------------------------------------------------------

qsizetype TextArea::firstPieceOf(qsizetype line) const
{
    if (!m_piecesKnown) {
        const QStringList &lines = m_text.lines();
        m_firstPieces.clear();
        const bool longLines = std::any_of(lines.begin(), lines.end(),
                                           [](const QString &l) { return l.size() > pieceLength; });
        // The table stays empty when no line is long, and a piece index is then simply a line
        // index. Otherwise it holds running totals: lines of 10, 5000 and 10 characters give 0, 1,
        // 4, 5. The extra last entry is the total that pieceCount reads.
        if (longLines) {
            m_firstPieces.reserve(lines.size() + 1);
            qsizetype count = 0;
            for (const QString &l : lines) {
                m_firstPieces.push_back(count);
                count += piecesOf(l.size());
            }
            m_firstPieces.push_back(count);
        }
        m_piecesKnown = true;
    }
    return m_firstPieces.empty() ? line : m_firstPieces[line];
}

qsizetype TextArea::pieceCount() const
{
    return firstPieceOf(m_text.lines().size());
}

TextArea::Piece TextArea::piece(qsizetype index) const
{
    // Called only to fill the table, which is read directly below.
    firstPieceOf(0);
    qsizetype line = index;
    if (!m_firstPieces.empty()) {
        const auto after = std::upper_bound(m_firstPieces.begin(), m_firstPieces.end() - 1, index);
        line = after - m_firstPieces.begin() - 1;
    }
    const QString &text = m_text.lines().at(line);
    const qsizetype k = index - firstPieceOf(line);
    // A piece ends exactly where pieceStart puts the next one, so pieces neither overlap nor leave
    // a gap.
    const qsizetype end = k + 1 < piecesOf(text.size()) ? pieceStart(text, k + 1) : text.size();
    return Piece{line, pieceStart(text, k), end};
}

qsizetype TextArea::pieceAt(TextPosition position) const
{
    const QString &text = m_text.lines().at(position.line);
    const qsizetype pieces = piecesOf(text.size());
    // A piece may start up to 255 characters before its nominal place, so this guess can be one
    // too low: if piece 1 starts at 2000, column 2010 gives 0 and is then moved to 1. The minimum
    // covers the end of a line of exactly 2048 characters, where the division gives 1 but there is
    // only piece 0.
    qsizetype k = std::min(position.column / pieceLength, pieces - 1);
    if (k + 1 < pieces && pieceStart(text, k + 1) <= position.column)
        ++k;
    else if (pieceStart(text, k) > position.column)
        --k;
    return firstPieceOf(position.line) + k;
}

int TextArea::textWidth() const
{
    return std::max(viewport()->width() - 2 * margin, 1);
}

QTextLayout &TextArea::layout(qsizetype index) const
{
    std::unique_ptr<QTextLayout> &made = m_layouts[index];
    // The reference handed out lasts only until forgetLayouts runs.
    if (made)
        return *made;
    const Piece p = piece(index);
    const QString &text = m_text.lines().at(p.line);
    made = std::make_unique<QTextLayout>(
        shownForm(QStringView(text).sliced(p.start, p.end - p.start)), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(80); // as Qt's own text edits
    made->setTextOption(option);
    made->setCacheEnabled(true);
    made->beginLayout();
    qreal y = 0;
    // Each row is placed below the one before, so its y() is measured from the top of the piece;
    // painting uses that to find where a piece starts and ends.
    for (QTextLine row = made->createLine(); row.isValid(); row = made->createLine()) {
        row.setLineWidth(textWidth());
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    made->endLayout();
    return *made;
}

void TextArea::forgetLayouts()
{
    m_layouts.clear();
}

// --- Rows and scrolling ----------------------------------------------------------------------

bool TextArea::nextRow(Row &row) const
{
    // Returns false at the end of the text and leaves the row as it was, so callers can stop there
    // and go on using the last row.
    if (row.row + 1 < layout(row.piece).lineCount()) {
        ++row.row;
        return true;
    }
    if (row.piece + 1 >= pieceCount())
        return false;
    row = Row{row.piece + 1, 0};
    return true;
}

bool TextArea::previousRow(Row &row) const
{
    if (row.row > 0) {
        --row.row;
        return true;
    }
    if (row.piece == 0)
        return false;
    row.piece -= 1;
    // The piece above has to be laid out to learn how many rows it wraps into.
    row.row = layout(row.piece).lineCount() - 1;
    return true;
}

TextArea::Row TextArea::rowOf(TextPosition position) const
{
    if (m_text.lines().isEmpty())
        return Row{};
    const qsizetype index = pieceAt(position);
    const QTextLayout &l = layout(index);
    // The layout knows only its own piece, so the piece's start is taken off the column here and
    // added back in positionInRow.
    const QTextLine row = l.lineForTextPosition(int(position.column - piece(index).start));
    return Row{index, row.isValid() ? row.lineNumber() : l.lineCount() - 1};
}

TextPosition TextArea::positionInRow(Row row, qreal x) const
{
    if (m_text.lines().isEmpty())
        return TextPosition{};
    const Piece p = piece(row.piece);
    const int offset = layout(row.piece).lineAt(row.row).xToCursor(x - margin);
    return TextPosition{p.line, p.start + offset};
}

int TextArea::visibleRows() const
{
    return std::max(viewport()->height() / fontMetrics().lineSpacing(), 1);
}

void TextArea::setTop(Row top)
{
    // Set before the bar moves: setValue leads to scrollContentsBy, which would otherwise see
    // another piece and go to its first row.
    m_top = top;
    // The bar would clamp a value above its maximum, and scrollContentsBy would then take the
    // clamped piece as the top.
    if (verticalScrollBar()->maximum() < top.piece)
        verticalScrollBar()->setMaximum(int(top.piece));
    verticalScrollBar()->setValue(int(top.piece));
    viewport()->update();
}

// The first row in view when the last row of the text is at the bottom.
void TextArea::updateScrollBar()
{
    const qsizetype count = pieceCount();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(visibleRows());
    if (count == 0) {
        bar->setRange(0, 0);
        return;
    }
    // Walks up from the last row while the rows still fit. With a viewport of 100 and rows of 30,
    // three rows fit and the third from the end is found. Only about a screenful of text is laid
    // out for this, however long the text is.
    Row last{count - 1, layout(count - 1).lineCount() - 1};
    qreal height = layout(last.piece).lineAt(last.row).height();
    for (Row above = last; previousRow(above);) {
        height += layout(above.piece).lineAt(above.row).height();
        if (height > viewport()->height())
            break;
        last = above;
    }
    const auto before = [](Row a, Row b) {
        return std::pair(a.piece, a.row) < std::pair(b.piece, b.row);
    };
    if (before(last, m_top))
        m_top = last;
    bar->setRange(0, int(last.row > 0 ? last.piece + 1 : last.piece));
    bar->setValue(int(m_top.piece));
}

void TextArea::scrollRows(int rows)
{
    if (pieceCount() == 0)
        return;
    // Positive counts go down and negative ones up; a count past either end stops at the first or
    // last row.
    Row top = m_top;
    for (int i = 0; i < std::abs(rows); ++i)
        if (!(rows > 0 ? nextRow(top) : previousRow(top)))
            break;
    setTop(top);
    updateScrollBar(); // no further than the last row at the bottom
}

void TextArea::scrollContentsBy(int, int)
{
    // An equal value means m_top is already set, perhaps to a row in the middle of the piece,
    // which must be kept. A different value names only a piece, so the view starts at its first
    // row.
    if (verticalScrollBar()->value() != m_top.piece)
        m_top = Row{verticalScrollBar()->value(), 0};
    viewport()->update();
}

void TextArea::showPosition(TextPosition position)
{
    if (m_text.lines().isEmpty())
        return;
    const Row target = rowOf(position);
    const auto rowHeight = [this](Row r) { return layout(r.piece).lineAt(r.row).height(); };
    if (std::pair(target.piece, target.row) < std::pair(m_top.piece, m_top.row)) {
        setTop(target);
        return;
    }
    const qreal height = viewport()->height();
    qreal y = 0;
    for (Row r = m_top; y < height;) {
        if (r.piece == target.piece && r.row == target.row) {
            // A row wholly in view moves nothing. Neither does one already at the top that is
            // taller than the viewport, as scrolling could not show more of it.
            if (y + rowHeight(r) <= height || y == 0)
                return;
            break;
        }
        y += rowHeight(r);
        if (!nextRow(r))
            break;
    }
    // The target lies below the view, or is cut off by its edge, so it becomes the bottom row:
    // with a viewport of 100 and rows of 20, the top is four rows above it.
    Row top = target;
    qreal used = rowHeight(target);
    for (Row above = target; previousRow(above);) {
        used += rowHeight(above);
        if (used > height)
            break;
        top = above;
    }
    setTop(top);
}

QRect TextArea::caretRect(TextPosition position) const
{
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    if (m_text.lines().isEmpty())
        return QRect(margin, 0, width, fontMetrics().height());
    const Row target = rowOf(position);
    qreal y = 0;
    // Only rows in view are walked, so a position above or below them gives an empty rectangle.
    for (Row r = m_top; y < viewport()->height();) {
        const QTextLayout &l = layout(r.piece);
        const QTextLine row = l.lineAt(r.row);
        if (r.piece == target.piece && r.row == target.row) {
            const qreal x = row.cursorToX(int(position.column - piece(r.piece).start));
            return QRect(int(margin + x), int(y), width, int(row.height()));
        }
        y += row.height();
        if (!nextRow(r))
            break;
    }
    return QRect();
}

TextPosition TextArea::positionAtPoint(QPointF point) const
{
    if (m_text.lines().isEmpty())
        return TextPosition{};
    if (point.y() < 0)
        return positionInRow(m_top, point.x());
    qreal y = 0;
    Row r = m_top;
    // With rows of 20, a y of 45 falls in the third row, and a y of exactly 40 does too. The walk
    // does not stop at the viewport's bottom, so a point below it reaches rows out of view.
    for (;;) {
        y += layout(r.piece).lineAt(r.row).height();
        if (point.y() < y)
            break;
        if (!nextRow(r)) // below the text: its last row
            break;
    }
    return positionInRow(r, point.x());
}

qreal TextArea::caretX() const
{
    if (m_text.lines().isEmpty())
        return margin;
    const Row r = rowOf(m_caret);
    // Includes the margin, as positionInRow expects of the x it is given.
    return margin +
           layout(r.piece).lineAt(r.row).cursorToX(int(m_caret.column - piece(r.piece).start));
}

TextPosition TextArea::verticalMove(int rows) const
{
    Row row = rowOf(m_caret);
    for (int i = 0; i < std::abs(rows); ++i)
        if (!(rows > 0 ? nextRow(row) : previousRow(row)))
            break;
    // Uses the remembered x, not the caret's present one, so that passing through a short row does
    // not lose the horizontal place.
    return positionInRow(row, m_goalX);
}

// The start or the end of the caret's row, the end kept before the break
// that wraps the row, so that the caret stays on it.
TextPosition TextArea::rowEdge(bool end) const
{
    if (m_text.lines().isEmpty())
        return TextPosition{};
    const Row r = rowOf(m_caret);
    const Piece p = piece(r.piece);
    const QTextLine row = layout(r.piece).lineAt(r.row);
    qsizetype column = p.start + row.textStart();
    if (end) {
        column += row.textLength();
        // Compared with the whole line, so the end of a piece inside a line counts as a wrap too.
        // A row covering columns 160 to 239 gives 239, because 240 already belongs to the next
        // row.
        const bool lineEnds = column == m_text.lines().at(p.line).size();
        if (!lineEnds && row.textLength() > 0)
            --column;
    }
    return TextPosition{p.line, column};
}

void TextArea::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        forgetLayouts();
        // The old row number may not exist in the new layout. The piece is kept, so the view stays
        // near its place.
        m_top.row = 0;
        updateScrollBar();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void TextArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    forgetLayouts();
    m_top.row = 0;
    updateScrollBar();
}

// --- Painting -------------------------------------------------------------------------------

// The marks lie under the text, across the whole width, on every row of a
// marked line; a selected line break shows as a space's width after the line.
void TextArea::paintEvent(QPaintEvent *event)
{
    // Done before any layout is taken, since references held further down would be left dangling.
    if (m_layouts.size() > 4096)
        forgetLayouts(); // kept for the rows lately in view
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPalette &colors = palette();
    painter.setPen(colors.color(QPalette::Text));
    const qsizetype count = pieceCount();
    if (count == 0) {
        if (m_caretShown)
            painter.fillRect(caretRect(m_caret), colors.color(QPalette::Text));
        return;
    }
    const QColor marked(0xFF, 0xF3, 0xA0); // pale yellow: every text colour stays readable on it
    QTextCharFormat selected;
    selected.setBackground(colors.brush(QPalette::Highlight));
    selected.setForeground(colors.brush(QPalette::HighlightedText));
    const TextPosition from = selectionStart();
    const TextPosition to = selectionEnd();
    const qsizetype caretPiece = pieceAt(m_caret);
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const qreal breakWidth = fontMetrics().horizontalAdvance(u' ');

    // Starts above the viewport when the top row is not its piece's first: with rows of 20 and top
    // row 3, y is -60.
    qreal y = -layout(m_top.piece).lineAt(m_top.row).y();
    for (qsizetype index = m_top.piece; index < count && y <= area.bottom(); ++index) {
        QTextLayout &l = layout(index);
        const QTextLine lastRow = l.lineAt(l.lineCount() - 1);
        const qreal height = lastRow.y() + lastRow.height();
        if (y + height >= area.top()) {
            const Piece p = piece(index);
            // The search needs m_markedLines sorted. It holds line numbers, so each piece of a
            // marked line is coloured.
            if (std::binary_search(m_markedLines.begin(), m_markedLines.end(), p.line))
                painter.fillRect(QRectF(0, y, viewport()->width(), height), marked);
            QList<QTextLayout::FormatRange> selections;
            const TextPosition start = std::max(from, TextPosition{p.line, p.start});
            const TextPosition end = std::min(to, TextPosition{p.line, p.end});
            if (start < end)
                selections.append(
                    {int(start.column - p.start), int(end.column - start.column), selected});
            // Only the last piece of a line carries its break. The selection's last line is left
            // out, as its break lies beyond the selection.
            const bool lineEnds = p.end == m_text.lines().at(p.line).size();
            if (lineEnds && p.line >= from.line && p.line < to.line)
                painter.fillRect(QRectF(margin + lastRow.naturalTextWidth(), y + lastRow.y(),
                                        breakWidth, lastRow.height()),
                                 colors.brush(QPalette::Highlight));
            l.draw(&painter, QPointF(margin, y), selections, area);
            // pieceAt gives a place between two pieces to the later one, so the caret is drawn
            // once.
            if (m_caretShown && index == caretPiece)
                l.drawCursor(&painter, QPointF(margin, y), int(m_caret.column - p.start),
                             caretWidth);
        }
        y += height;
    }
}
