#include "app/text_area.h"

#include "app/clipboard_data.h"
#include "app/text_area_accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <functional>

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
    return length <= pieceLength ? 1 : (length + pieceLength - 1) / pieceLength;
}

// Where the k-th piece of a long line starts: nominally at k piece lengths,
// or after a space a little before, never inside a surrogate pair. Found
// from the few characters around that place alone.
qsizetype pieceStart(const QString &line, qsizetype k)
{
    if (k == 0)
        return 0;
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

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == u'_';
}

bool isPrintable(const QString &typed)
{
    if (typed.isEmpty())
        return false;
    const QChar c = typed.front();
    return c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

} // namespace

TextArea::TextArea(QWidget *parent) : QAbstractScrollArea(parent)
{
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(textAreaAccessibility), true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBar();
}

TextArea::~TextArea() = default;

// --- Edits --------------------------------------------------------------------------------

void TextArea::edit(LineSplice splice)
{
    const TextPosition caret = splice.caretAfter;
    m_text.apply(std::move(splice));
    textChanged();
    setCaret(caret);
}

void TextArea::textChanged()
{
    m_piecesKnown = false;
    m_lineOffsets.clear();
    forgetLayouts();
    m_markedLines.clear(); // they belong to the text as the command left it
    const qsizetype count = pieceCount();
    if (m_top.piece >= count)
        m_top = Row{std::max<qsizetype>(count - 1, 0), 0};
    else if (count > 0 && m_top.row >= layout(m_top.piece).lineCount())
        m_top.row = 0;
    updateScrollBar();
    viewport()->update();
}

void TextArea::setLines(const QStringList &lines)
{
    m_top = Row{};
    edit(LineSplice{0, m_text.lines(), lines, m_caret, TextPosition{}, LineSplice::Kind::Command});
}

void TextArea::setLinesIfChanged(const QStringList &before, const QStringList &after)
{
    clearMarks(); // a command that changes no line ends the marks too
    if (after != before)
        setLines(after);
}

void TextArea::setLine(int index, const QString &text)
{
    edit(LineSplice{index, {line(index)}, {text}, m_caret, m_caret, LineSplice::Kind::Command});
}

void TextArea::appendLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    edit(LineSplice{lineCount(), {}, lines, m_caret, m_caret, LineSplice::Kind::Command});
}

void TextArea::clearLines()
{
    if (lineCount() == 0)
        return; // no undo step that changes nothing
    setLines({});
}

void TextArea::insertText(const QString &text)
{
    clearMarks(); // a paste of nothing ends them too
    if (text.isEmpty())
        return;
    applyInsertion(insertion(m_text.lines(), selectionStart(), selectionEnd(), text));
}

void TextArea::applyInsertion(LineSplice splice)
{
    splice.kind = LineSplice::Kind::Command;
    edit(std::move(splice));
}

// Typing and erasing by keys. A typed edit that leaves one empty line leaves
// no line, as an empty text area holds none.
void TextArea::replaceSelection(const QString &text, LineSplice::Kind kind)
{
    LineSplice splice = insertion(m_text.lines(), selectionStart(), selectionEnd(), text);
    splice.kind = kind;
    splice.caretBefore = m_caret;
    const qsizetype linesAfter =
        m_text.lines().size() - splice.removed.size() + splice.inserted.size();
    if (linesAfter == 1 && splice.inserted == QStringList{QString()})
        splice.inserted.clear();
    edit(std::move(splice));
}

void TextArea::erase(bool forwards, bool word)
{
    if (!hasSelection()) {
        const TextPosition to =
            word ? wordStep(m_caret, forwards) : characterStep(m_caret, forwards);
        if (to == m_caret)
            return;
        m_anchor = to;
    }
    const TextPosition caret = m_caret;
    LineSplice splice = insertion(m_text.lines(), selectionStart(), selectionEnd(), QString());
    splice.kind = LineSplice::Kind::Erasing;
    splice.caretBefore = caret;
    if (m_text.lines().size() - splice.removed.size() + splice.inserted.size() == 1 &&
        splice.inserted == QStringList{QString()})
        splice.inserted.clear();
    edit(std::move(splice));
}

void TextArea::undo()
{
    if (const std::optional<TextPosition> caret = m_text.undo()) {
        textChanged();
        setCaret(*caret);
    }
}

void TextArea::redo()
{
    if (const std::optional<TextPosition> caret = m_text.redo()) {
        textChanged();
        setCaret(*caret);
    }
}

bool TextArea::canUndoReplacingWith(const QStringList &lines) const
{
    return TextLines::stepBytes(LineSplice{0, m_text.lines(), lines, {}, {}, {}}) <=
           TextLines::historyLimit();
}

// --- The caret and the selection -----------------------------------------------------------

void TextArea::setCaret(TextPosition caret, TextPosition anchor)
{
    const QStringList &lines = m_text.lines();
    const auto clamp = [&](TextPosition p) {
        if (lines.isEmpty())
            return TextPosition{};
        p.line = std::clamp<qsizetype>(p.line, 0, lines.size() - 1);
        p.column = std::clamp<qsizetype>(p.column, 0, lines.at(p.line).size());
        return p;
    };
    m_caret = clamp(caret);
    m_anchor = clamp(anchor);
    m_goalX = -1;
    m_caretShown = hasFocus();
    showPosition(m_caret);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(offsetOf(m_caret)));
        QAccessible::updateAccessibility(&moved);
    }
}

void TextArea::moveCaret(TextPosition to, bool select)
{
    const qreal goal = m_goalX;
    setCaret(to, select ? m_anchor : to);
    m_goalX = goal;
}

void TextArea::selectAll()
{
    if (m_text.lines().isEmpty())
        return;
    m_anchor = TextPosition{};
    m_caret = TextPosition{lineCount() - 1, m_text.lines().last().size()};
    viewport()->update();
}

QString TextArea::selectedText() const
{
    return textBetween(selectionStart(), selectionEnd());
}

QString TextArea::textBetween(TextPosition from, TextPosition to) const
{
    if (to <= from)
        return QString();
    const QStringList &lines = m_text.lines();
    if (from.line == to.line)
        return lines.at(from.line).mid(from.column, to.column - from.column);
    QString text = lines.at(from.line).mid(from.column);
    for (qsizetype i = from.line + 1; i < to.line; ++i)
        text += QChar(u'\n') + lines.at(i);
    return text + QChar(u'\n') + lines.at(to.line).left(to.column);
}

qint64 TextArea::offsetOf(TextPosition position) const
{
    if (m_text.lines().isEmpty())
        return 0;
    if (m_lineOffsets.empty()) {
        m_lineOffsets.reserve(m_text.lines().size());
        qint64 offset = 0;
        for (const QString &line : m_text.lines()) {
            m_lineOffsets.push_back(offset);
            offset += line.size() + 1;
        }
    }
    return m_lineOffsets[position.line] + position.column;
}

TextPosition TextArea::positionAt(qint64 offset) const
{
    if (m_text.lines().isEmpty())
        return TextPosition{};
    offsetOf(TextPosition{}); // the offsets known
    const auto after = std::upper_bound(m_lineOffsets.begin(), m_lineOffsets.end(), offset);
    const qsizetype line = std::max<qsizetype>(after - m_lineOffsets.begin() - 1, 0);
    return TextPosition{line, std::clamp<qsizetype>(offset - m_lineOffsets[line], 0,
                                                    m_text.lines().at(line).size())};
}

qint64 TextArea::characterCount() const
{
    const QStringList &lines = m_text.lines();
    if (lines.isEmpty())
        return 0;
    return offsetOf(TextPosition{lines.size() - 1, lines.last().size()});
}

void TextArea::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(clipboardData(selectedText()));
}

void TextArea::cut()
{
    if (!hasSelection())
        return;
    copy();
    replaceSelection(QString(), LineSplice::Kind::Command);
}

void TextArea::paste()
{
    insertText(QGuiApplication::clipboard()->text());
}

TextPosition TextArea::characterStep(TextPosition from, bool forwards) const
{
    const QStringList &lines = m_text.lines();
    if (lines.isEmpty())
        return from;
    const QString &line = lines.at(from.line);
    if (forwards) {
        if (from.column == line.size())
            return from.line + 1 < lines.size() ? TextPosition{from.line + 1, 0} : from;
        const bool pair = line.at(from.column).isHighSurrogate() && from.column + 1 < line.size() &&
                          line.at(from.column + 1).isLowSurrogate();
        return TextPosition{from.line, from.column + (pair ? 2 : 1)};
    }
    if (from.column == 0)
        return from.line > 0 ? TextPosition{from.line - 1, lines.at(from.line - 1).size()} : from;
    const bool pair = line.at(from.column - 1).isLowSurrogate() && from.column >= 2 &&
                      line.at(from.column - 2).isHighSurrogate();
    return TextPosition{from.line, from.column - (pair ? 2 : 1)};
}

// To the start of the next word, or back to the start of this or the last one.
TextPosition TextArea::wordStep(TextPosition from, bool forwards) const
{
    const QStringList &lines = m_text.lines();
    if (lines.isEmpty())
        return from;
    const QString &line = lines.at(from.line);
    qsizetype i = from.column;
    if (forwards) {
        if (i == line.size())
            return characterStep(from, true);
        while (i < line.size() && isWordCharacter(line.at(i)))
            ++i;
        while (i < line.size() && !isWordCharacter(line.at(i)))
            ++i;
    } else {
        if (i == 0)
            return characterStep(from, false);
        while (i > 0 && !isWordCharacter(line.at(i - 1)))
            --i;
        while (i > 0 && isWordCharacter(line.at(i - 1)))
            --i;
    }
    return TextPosition{from.line, i};
}

// --- Pieces and their layouts ---------------------------------------------------------------

qsizetype TextArea::firstPieceOf(qsizetype line) const
{
    if (!m_piecesKnown) {
        const QStringList &lines = m_text.lines();
        m_firstPieces.clear();
        const bool longLines = std::any_of(lines.begin(), lines.end(),
                                           [](const QString &l) { return l.size() > pieceLength; });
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
    firstPieceOf(0);
    qsizetype line = index;
    if (!m_firstPieces.empty()) {
        const auto after = std::upper_bound(m_firstPieces.begin(), m_firstPieces.end() - 1, index);
        line = after - m_firstPieces.begin() - 1;
    }
    const QString &text = m_text.lines().at(line);
    const qsizetype k = index - firstPieceOf(line);
    const qsizetype end = k + 1 < piecesOf(text.size()) ? pieceStart(text, k + 1) : text.size();
    return Piece{line, pieceStart(text, k), end};
}

qsizetype TextArea::pieceAt(TextPosition position) const
{
    const QString &text = m_text.lines().at(position.line);
    const qsizetype pieces = piecesOf(text.size());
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
    row.row = layout(row.piece).lineCount() - 1;
    return true;
}

TextArea::Row TextArea::rowOf(TextPosition position) const
{
    if (m_text.lines().isEmpty())
        return Row{};
    const qsizetype index = pieceAt(position);
    const QTextLayout &l = layout(index);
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
    m_top = top;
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
    Row top = m_top;
    for (int i = 0; i < std::abs(rows); ++i)
        if (!(rows > 0 ? nextRow(top) : previousRow(top)))
            break;
    setTop(top);
    updateScrollBar(); // no further than the last row at the bottom
}

void TextArea::scrollContentsBy(int, int)
{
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
            if (y + rowHeight(r) <= height || y == 0)
                return;
            break;
        }
        y += rowHeight(r);
        if (!nextRow(r))
            break;
    }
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
    return margin +
           layout(r.piece).lineAt(r.row).cursorToX(int(m_caret.column - piece(r.piece).start));
}

TextPosition TextArea::verticalMove(int rows) const
{
    Row row = rowOf(m_caret);
    for (int i = 0; i < std::abs(rows); ++i)
        if (!(rows > 0 ? nextRow(row) : previousRow(row)))
            break;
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
        const bool lineEnds = column == m_text.lines().at(p.line).size();
        if (!lineEnds && row.textLength() > 0)
            --column;
    }
    return TextPosition{p.line, column};
}

// --- Marks and looks -------------------------------------------------------------------------

void TextArea::markLines(std::vector<qsizetype> indexes)
{
    m_markedLines = std::move(indexes);
    viewport()->update();
}

void TextArea::clearMarks()
{
    if (m_markedLines.empty())
        return;
    m_markedLines.clear();
    viewport()->update();
}

void TextArea::setFontColor(QRgb argb)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor::fromRgba(argb));
    setPalette(p);
}

QRgb TextArea::fontColor() const
{
    return palette().color(QPalette::Text).rgba();
}

void TextArea::setFontSize(int pointSize)
{
    QFont f = font();
    if (pointSize > 0)
        f.setPointSize(pointSize);
    setFont(f);
}

void TextArea::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        forgetLayouts();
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

    qreal y = -layout(m_top.piece).lineAt(m_top.row).y();
    for (qsizetype index = m_top.piece; index < count && y <= area.bottom(); ++index) {
        QTextLayout &l = layout(index);
        const QTextLine lastRow = l.lineAt(l.lineCount() - 1);
        const qreal height = lastRow.y() + lastRow.height();
        if (y + height >= area.top()) {
            const Piece p = piece(index);
            if (std::binary_search(m_markedLines.begin(), m_markedLines.end(), p.line))
                painter.fillRect(QRectF(0, y, viewport()->width(), height), marked);
            QList<QTextLayout::FormatRange> selections;
            const TextPosition start = std::max(from, TextPosition{p.line, p.start});
            const TextPosition end = std::min(to, TextPosition{p.line, p.end});
            if (start < end)
                selections.append(
                    {int(start.column - p.start), int(end.column - start.column), selected});
            const bool lineEnds = p.end == m_text.lines().at(p.line).size();
            if (lineEnds && p.line >= from.line && p.line < to.line)
                painter.fillRect(QRectF(margin + lastRow.naturalTextWidth(), y + lastRow.y(),
                                        breakWidth, lastRow.height()),
                                 colors.brush(QPalette::Highlight));
            l.draw(&painter, QPointF(margin, y), selections, area);
            if (m_caretShown && index == caretPiece)
                l.drawCursor(&painter, QPointF(margin, y), int(m_caret.column - p.start),
                             caretWidth);
        }
        y += height;
    }
}

void TextArea::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(caretRect(m_caret).adjusted(-1, 0, 1, 0));
}

// --- Input ----------------------------------------------------------------------------------

void TextArea::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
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
        const bool backwards =
            event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        QAbstractScrollArea::focusNextPrevChild(!backwards);
        return;
    }

    // Moves of the caret, each alone or extending the selection.
    struct Move {
        Key alone;
        Key selecting;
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
        if (move.vertical && m_goalX < 0)
            m_goalX = caretX();
        moveCaret(move.to(), select);
        if (!move.vertical)
            m_goalX = -1;
        return;
    }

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
    else if (isPrintable(event->text()) &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        replaceSelection(event->text(), LineSplice::Kind::Typing);
    else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextArea::inputMethodEvent(QInputMethodEvent *event)
{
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
        return caretRect(m_caret).translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret.column);
    case Qt::ImAnchorPosition:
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
    setCaret(at, extend ? m_anchor : at);
}

void TextArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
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
    if (event->button() != Qt::LeftButton || m_text.lines().isEmpty())
        return;
    const TextPosition at = positionAtPoint(event->position());
    const QString &text = m_text.lines().at(at.line);
    qsizetype from = at.column;
    qsizetype to = at.column;
    while (from > 0 && isWordCharacter(text.at(from - 1)))
        --from;
    while (to < text.size() && isWordCharacter(text.at(to)))
        ++to;
    setCaret(TextPosition{at.line, to}, TextPosition{at.line, from});
}

void TextArea::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120 * QApplication::wheelScrollLines();
    scrollRows(-steps);
    event->accept();
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu;
    const auto add = [&](const QString &text, QKeySequence::StandardKey key, bool enabled,
                         auto step) {
        QAction *action = menu.addAction(text, this, step);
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
    add(tr("Delete"), QKeySequence::Delete, hasSelection(), [this] { erase(true, false); });
    menu.addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, lineCount() > 0, &TextArea::selectAll);
    menu.exec(event->globalPos());
}
