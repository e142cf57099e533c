/*
 * Holds the text, the caret and the selection of the view, and changes them. Commands, pastes and
 * typing each build a LineSplice and hand it to edit, which applies it to m_text, lets textChanged
 * drop what was derived from the old text, and then places the caret; undo and redo do the last
 * two steps themselves. The line offsets, the character count and the layouts are caches filled on
 * demand, so nothing may read them between a change of m_text and textChanged.
 */
#include "app/text_area.h"

#include "app/clipboard_data.h"
#include "app/text_area_accessibility.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace {

// Marks stay with their letter, and surrogates count as word characters, so a step by words does
// not stop between the two halves of a pair.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == u'_';
}

} // namespace

TextArea::TextArea(QWidget *parent) : QAbstractScrollArea(parent)
{
    // A static initialiser runs once, so the factory is installed a single time however many text
    // areas are made.
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(textAreaAccessibility), true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBar();
}

// Defined here because the header only declares QTextLayout, and destroying the unique_ptrs in
// m_layouts needs the full type.
TextArea::~TextArea() = default;

// --- Edits --------------------------------------------------------------------------------

void TextArea::edit(LineSplice splice)
{
    // Taken out first, as the next line moves the splice away.
    const TextPosition caret = splice.caretAfter;
    m_text.apply(std::move(splice));
    textChanged();
    setCaret(caret);
}

void TextArea::textChanged()
{
    // The caches go before the view is adjusted, since pieceCount and layout below would otherwise
    // answer for the old text.
    m_piecesKnown = false;
    m_lineOffsets = {}; // its memory too: 8 bytes a line
    m_characterCount = -1;
    forgetLayouts();
    m_markedLines.clear(); // they belong to the text as the command left it
    const qsizetype count = pieceCount();
    // The first row in view stays where it is if it still exists. With 4 pieces left, a top at
    // piece 9 moves to piece 3; with none left it becomes piece 0.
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
    // The index must be that of an existing line. The caret keeps its place, except that setCaret
    // pulls its column back if the new line is shorter.
    edit(LineSplice{index, {line(index)}, {text}, m_caret, m_caret, LineSplice::Kind::Command});
}

void TextArea::appendLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    // A splice at the line count that removes nothing puts the new lines after the last one.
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
    // Erasing the only character of a one-line text gives 1 - 1 + 1 = 1 line, and that line is
    // empty, so the splice inserts nothing and the text ends with 0 lines.
    const qsizetype linesAfter =
        m_text.lines().size() - splice.removed.size() + splice.inserted.size();
    if (linesAfter == 1 && splice.inserted == QStringList{QString()})
        splice.inserted.clear();
    edit(std::move(splice));
}

void TextArea::erase(bool forwards, bool word)
{
    // With no selection, the stretch the key would take is selected first and then replaced like
    // any other. At either end of the text the step returns the caret itself, and no edit is made.
    if (!hasSelection()) {
        const TextPosition to =
            word ? wordStep(m_caret, forwards) : characterStep(m_caret, forwards);
        if (to == m_caret)
            return;
        // Set directly, without the repaint and scrolling of setCaret, because the edit below
        // places both ends anew.
        m_anchor = to;
    }
    replaceSelection(QString(), LineSplice::Kind::Erasing);
}

void TextArea::undo()
{
    // The history hands back the caret that belongs to the restored text, or nothing when there is
    // no step to undo.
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
    // Measures the same splice that setLines would apply, without applying it; the carets are left
    // at their defaults.
    return TextLines::stepBytes(LineSplice{0, m_text.lines(), lines, {}, {}, {}}) <=
           TextLines::historyLimit();
}

// --- The caret and the selection -----------------------------------------------------------

void TextArea::setCaret(TextPosition caret, TextPosition anchor)
{
    const QStringList &lines = m_text.lines();
    // Callers may pass places that the text no longer has: they move to the nearest line and
    // column that exist, or to the very start when there are no lines.
    const auto clamp = [&](TextPosition p) {
        if (lines.isEmpty())
            return TextPosition{};
        p.line = std::clamp<qsizetype>(p.line, 0, lines.size() - 1);
        p.column = std::clamp<qsizetype>(p.column, 0, lines.at(p.line).size());
        return p;
    };
    m_caret = clamp(caret);
    m_anchor = clamp(anchor);
    // Any new place ends a run of up and down moves; moveCaret puts the goal back for the moves
    // that need it.
    m_goalX = -1;
    // Visible at once, so a moving caret does not vanish in the dark half of a blink.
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
    // Saved across setCaret, which resets it, so that repeated up and down keep aiming at the same
    // x.
    const qreal goal = m_goalX;
    setCaret(to, select ? m_anchor : to);
    m_goalX = goal;
}

void TextArea::selectAll()
{
    if (m_text.lines().isEmpty())
        return;
    // Does without setCaret, which would scroll the view to the end of the text.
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
    // Also covers a text without lines, where both ends are at the start and there is no line to
    // read.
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
    // Built on first use and kept until textChanged empties it. The lines "ab", "c" and "" start
    // at 0, 3 and 5, as each line feed counts as one.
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
    // Counted without the table of offsets, which only a screen reader needs.
    if (m_characterCount < 0) {
        const QStringList &lines = m_text.lines();
        // Line feeds stand only between lines: "ab", "c" and "" count 2 + 3 = 5, and a text
        // without lines counts 0.
        m_characterCount = std::max<qint64>(lines.size() - 1, 0);
        for (const QString &line : lines)
            m_characterCount += line.size();
    }
    return m_characterCount;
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
    // Copied first, as the replacement takes the selection away.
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
        // A surrogate pair is passed as a whole, so the caret does not land inside a character; a
        // lone surrogate counts as one step.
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
        // In "foo, bar" a step forwards from column 0 passes the word to 3, then the comma and the
        // space to 5. Backwards the two loops run in the other order: from 5 to 3, then to 0.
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

void TextArea::selectWordAt(TextPosition at)
{
    if (m_text.lines().isEmpty())
        return;
    const QString &text = m_text.lines().at(at.line);
    qsizetype from = at.column;
    qsizetype to = at.column;
    // Grows to both sides of the place. Between two characters that belong to no word neither loop
    // moves, and the selection stays empty.
    while (from > 0 && isWordCharacter(text.at(from - 1)))
        --from;
    while (to < text.size() && isWordCharacter(text.at(to)))
        ++to;
    setCaret(TextPosition{at.line, to}, TextPosition{at.line, from});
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
    // QFont accepts only sizes above 0, so any other value leaves the size as it was.
    if (pointSize > 0)
        f.setPointSize(pointSize);
    setFont(f);
}
