#include "app/text_area.h"

#include "app/clipboard_data.h"
#include "app/document_escape.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// Qt's word wrap looks for a break again for every screen line of a run that
// has none, so a run of hexadecimal digits takes time that grows with the
// square of its length: hours for a few million digits. A memo that holds a
// line this long wraps anywhere, in time that follows the text.
constexpr int longestWordWrappedLine = 10'000;

// What a text leaves in the undo history once replaced, roughly, in bytes:
// its characters, and records of about 140 bytes per line (Qt 6.4).
qint64 historyBytes(qint64 characters, qint64 lines)
{
    return 2 * characters + 140 * lines;
}

// A quarter of a gigabyte: several steps of a text of a few megabytes.
qint64 &undoHistoryLimit()
{
    static qint64 bytes = qint64(256) << 20;
    return bytes;
}

// The last step of each of the memo's own edits. Undo and redo set again whether
// an empty memo holds one empty line, which the document does not record; and
// as the edit ends in a step of its own, typing next to the edit's text is not
// merged into it.
class BlankLineStep : public QAbstractUndoItem {
public:
    BlankLineStep(std::function<void(bool)> restore, bool before, bool after)
        : m_restore(std::move(restore)), m_before(before), m_after(after)
    {
    }
    void undo() override { m_restore(m_before); }
    void redo() override { m_restore(m_after); }

private:
    std::function<void(bool)> m_restore;
    bool m_before;
    bool m_after;
};

} // namespace

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    // Typed text ends the one empty line, so a typed edit that empties the area
    // again leaves no line, as after Clear. Undo and redo of the memo's own edits
    // restore the empty line, and they do so only in an empty area.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_editing && !document()->isEmpty())
            m_blankLine = false;
    });
    // Whatever brought it, typing, a paste or an undo.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        clearMarks(); // they belong to the text as the command left it
        if (added > 0)
            noticeLongLines(from, from + added);
    });
}

void TextArea::setUndoHistoryLimit(qint64 bytes)
{
    undoHistoryLimit() = bytes;
}

QStringList TextArea::lines() const
{
    QStringList result;
    const QTextDocument *doc = document();
    if (doc->isEmpty()) {
        if (m_blankLine)
            result.append(QString());
        return result;
    }
    // The raw text ends each block but the last with U+2029, and a line's own
    // U+2029 is escaped, so splitting there gives the lines exactly: one copy of
    // the text instead of a search for every block.
    const QString raw = doc->toRawText();
    result.reserve(doc->blockCount());
    for (QStringView part : QStringView(raw).tokenize(QChar(QChar::ParagraphSeparator)))
        result.append(fromDocument(part));
    return result;
}

int TextArea::lineCount() const
{
    if (document()->isEmpty())
        return m_blankLine ? 1 : 0;
    return document()->blockCount();
}

QString TextArea::line(int index) const
{
    return fromDocument(document()->findBlockByNumber(index).text());
}

void TextArea::edit(QTextCursor cursor, int linesAfter,
                    const std::function<void(QTextCursor &)> &change)
{
    const bool before = m_blankLine;
    m_editing = true;
    cursor.beginEditBlock();
    change(cursor);
    m_blankLine = document()->isEmpty() && linesAfter == 1;
    const auto restore = [this](bool blankLine) { m_blankLine = blankLine; };
    document()->appendUndoItem(new BlankLineStep(restore, before, m_blankLine));
    cursor.endEditBlock();
    m_editing = false;
}

// Qt keeps every text that an edit replaced in the document, whether undo
// still needs it or not, until the document is cleared. So the memo holds the
// history of its whole-text replacements within a limit. A replacement that
// alone exceeds it starts afresh with the new text, and cannot be undone; any
// other first starts afresh with the text the memo holds when the history
// would exceed the limit, forgetting the older steps. Memory then follows the
// text, and the last command on a text of moderate size can always be undone.
void TextArea::replaceText(const QString &text, int linesAfter)
{
    QTextDocument *doc = document();
    const qint64 step = replacementBytes(text.size(), linesAfter);
    if (step > undoHistoryLimit()) {
        startAfresh(text, linesAfter);
        doc->setModified(true); // with no step to undo back to
        return;
    }
    if (m_historyBytes + step > undoHistoryLimit()) {
        const bool changed = doc->isModified();
        startAfresh(doc->toRawText(), lineCount());
        doc->setModified(changed);
    }
    m_historyBytes += step;
    edit(QTextCursor(doc), linesAfter, [&](QTextCursor &cursor) {
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
    });
}

// What the history keeps of a replacement of the whole text by one of this size.
qint64 TextArea::replacementBytes(qint64 characters, qint64 linesAfter) const
{
    return historyBytes(document()->characterCount(), document()->blockCount()) +
           historyBytes(characters, linesAfter);
}

// As setLines() joins them, escapes aside.
bool TextArea::canUndoReplacingWith(const QStringList &lines) const
{
    qint64 characters = qMax<qint64>(lines.size() - 1, 0);
    for (const QString &l : lines)
        characters += l.size();
    return replacementBytes(characters, lines.size()) <= undoHistoryLimit();
}

bool TextArea::isChanged() const
{
    return document()->isModified();
}

void TextArea::markUnchanged()
{
    document()->setModified(false);
}

// The text as the document holds it, in a document without history.
void TextArea::startAfresh(const QString &text, int linesAfter)
{
    QTextDocument *doc = document();
    m_editing = true;
    doc->clear();
    doc->setUndoRedoEnabled(false);
    QTextCursor(doc).insertText(text);
    doc->setUndoRedoEnabled(true);
    m_blankLine = doc->isEmpty() && linesAfter == 1;
    m_editing = false;
    m_historyBytes = 0;
}

void TextArea::noticeLongLines(int from, int to)
{
    if (m_longLines)
        return;
    const QTextBlock last = document()->findBlock(to);
    for (QTextBlock b = document()->findBlock(from); b.isValid(); b = b.next()) {
        if (b.length() - 1 > longestWordWrappedLine) { // the length counts the line break
            showLongLines(true);
            return;
        }
        if (b == last)
            break;
    }
}

void TextArea::showLongLines(bool longLines)
{
    if (longLines == m_longLines)
        return;
    m_longLines = longLines;
    setWordWrapMode(longLines ? QTextOption::WrapAnywhere
                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Laying out ten million characters takes a third of the time without
    // kerning and ligatures; scripts that need shaping keep it.
    QFont f = font();
    f.setStyleStrategy(longLines ? QFont::PreferNoShaping : QFont::PreferDefault);
    setFont(f);
}

void TextArea::setLines(const QStringList &lines)
{
    qsizetype total = lines.size();
    qsizetype longest = 0;
    for (const QString &l : lines) {
        total += l.size();
        longest = qMax(longest, l.size());
    }
    showLongLines(longest > longestWordWrappedLine);
    QString joined;
    joined.reserve(total);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += QChar(u'\n');
        joined += toDocument(lines.at(i));
    }
    replaceText(joined, int(lines.size()));
}

void TextArea::setLinesIfChanged(const QStringList &before, const QStringList &after)
{
    clearMarks(); // a command that changes no line ends the marks too
    if (after != before)
        setLines(after);
}

void TextArea::setLine(int index, const QString &text)
{
    edit(QTextCursor(document()), lineCount(), [&](QTextCursor &cursor) {
        cursor.setPosition(document()->findBlockByNumber(index).position());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(toDocument(text));
    });
}

void TextArea::appendLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    const int before = lineCount();
    QString joined;
    for (const QString &l : lines) {
        joined += QChar(u'\n');
        joined += toDocument(l);
    }
    if (before == 0)
        joined.remove(0, 1);
    edit(QTextCursor(document()), before + int(lines.size()), [&](QTextCursor &cursor) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(joined);
    });
}

void TextArea::clearLines()
{
    if (lineCount() == 0)
        return; // no undo step that changes nothing
    replaceText(QString(), 0);
    showLongLines(false);
}

void TextArea::insertText(const QString &text)
{
    clearMarks(); // a paste of nothing ends them too
    if (text.isEmpty())
        return;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList parts = lines.split(u'\n');
    for (QString &part : parts)
        part = toDocument(part);
    QTextCursor caret = textCursor();
    // Pasted text is at least one line, however empty.
    edit(caret, 1, [&](QTextCursor &cursor) {
        cursor.insertText(parts.join(u'\n'));
        caret = cursor;
    });
    setTextCursor(caret);
}

QString TextArea::text() const
{
    return lines().join(QChar(u'\n'));
}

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

void TextArea::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    emit entered();
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    // Tab types a tab, so Ctrl+Tab is the way out of the text to the next control.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && event->modifiers().testFlag(Qt::ControlModifier)) {
        const bool backwards =
            event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        QAbstractScrollArea::focusNextPrevChild(!backwards); // ours refuses while editable
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The marks lie under the text, across the whole width, on every screen line
// of a marked line; only the blocks in view are looked at.
void TextArea::paintEvent(QPaintEvent *event)
{
    if (!m_markedLines.empty()) {
        // Pale yellow, as a highlighter: red, black and the strips' colours stay readable on it.
        const QColor marked(0xFF, 0xF3, 0xA0);
        QPainter painter(viewport());
        const QPointF offset = contentOffset();
        const int bottom = event->rect().bottom();
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const QRectF area = blockBoundingGeometry(block).translated(offset);
            if (area.top() > bottom)
                break;
            if (std::binary_search(m_markedLines.begin(), m_markedLines.end(),
                                   qsizetype(block.blockNumber())))
                painter.fillRect(QRectF(0, area.top(), viewport()->width(), area.height()), marked);
        }
    }
    QPlainTextEdit::paintEvent(event);
}

QMimeData *TextArea::createMimeDataFromSelection() const
{
    // The base class turns U+00A0 into a space and U+2028 into a line break.
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QStringList parts;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() <= end;
         b = b.next()) {
        const int from = qMax(start - b.position(), 0);
        const int to = qMin(end - b.position(), b.length() - 1);
        parts.append(fromDocument(b.text().mid(from, to - from)));
    }
    return clipboardData(parts.join(QChar(u'\n')));
}
