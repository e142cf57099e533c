#include "app/text_area.h"

#include "app/clipboard_data.h"
#include "app/document_escape.h"

#include <QAbstractUndoItem>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Qt's word wrap looks for a break again for every screen line of a run that
// has none, so a run of hexadecimal digits takes time that grows with the
// square of its length: hours for a few million digits. A text area that holds a
// line this long wraps anywhere, in time that follows the text.
constexpr int longestWordWrappedLine = 10'000;

// What a text kept for undo holds, roughly, in bytes: its characters, and for
// each line a block of about 130 bytes and the layout of about 260 made when
// the text was shown (Qt 6.4).
qint64 historyBytes(qint64 characters, qint64 lines)
{
    return 2 * characters + 400 * lines;
}

// A quarter of a gigabyte: several steps of a text of a few megabytes.
qint64 &undoHistoryLimit()
{
    static qint64 bytes = qint64(256) << 20;
    return bytes;
}

// The last step of each of the text area's own edits. Undo and redo set again whether
// an empty text area holds one empty line, which the document does not record; and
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

bool isBlockBreak(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator;
}

// Builds a document from its text in the document's form, piece by piece, so
// that no joined copy of the whole text is ever made.
class DocumentBuilder {
public:
    explicit DocumentBuilder(const TextArea::Look &look) : m_look(look)
    {
        m_document = std::make_unique<QTextDocument>();
        m_document->setUndoRedoEnabled(false);
        m_cursor = QTextCursor(m_document.get());
        m_pending.reserve(pieceSize);
        // Within an edit block a cursor does not lay its line out, which would
        // load fonts: they belong to the thread that loads them.
        m_cursor.beginEditBlock();
    }

    void add(QStringView text)
    {
        for (QChar c : text) {
            if (isBlockBreak(c)) {
                ++m_breaks;
                m_run = 0;
            } else if (++m_run > m_longest) {
                m_longest = m_run;
            }
        }
        m_characters += text.size();
        if (m_pending.size() + text.size() > pieceSize)
            flush();
        if (text.size() >= pieceSize)
            m_cursor.insertText(text.toString());
        else
            m_pending += text;
    }

    qsizetype breaks() const { return m_breaks; }

    PreparedText finish(qsizetype lines)
    {
        flush();
        m_cursor.endEditBlock();
        m_cursor = QTextCursor();
        PreparedText text;
        text.lines = lines;
        text.characters = m_characters;
        text.blankLine = m_characters == 0 && lines == 1;
        text.longLines = m_longest > longestWordWrappedLine;
        // Laying out ten million characters takes a third of the time without
        // kerning and ligatures; scripts that need shaping keep it.
        QFont font = m_look.font;
        font.setStyleStrategy(text.longLines ? QFont::PreferNoShaping : QFont::PreferDefault);
        m_document->setDefaultFont(font);
        QTextOption option = m_document->defaultTextOption();
        option.setWrapMode(text.longLines ? QTextOption::WrapAnywhere
                                          : QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_document->setDefaultTextOption(option);
        // Its first pass over the blocks is made here, away from the window's
        // thread. That pass lays out a document of one block at once, which
        // loads fonts, and they belong to the thread that loads them: such a
        // document gets its layout on the window's thread (replaceText).
        if (lines > 1)
            m_document->setDocumentLayout(new QPlainTextDocumentLayout(m_document.get()));
        m_document->setUndoRedoEnabled(true);
        m_document->moveToThread(QCoreApplication::instance()->thread());
        text.document = std::move(m_document);
        return text;
    }

private:
    // Big enough that each insertion's own cost vanishes, small enough to stay in the cache.
    static constexpr qsizetype pieceSize = 1 << 20;

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending);
        m_pending.resize(0); // keeps its room for the next piece
    }

    const TextArea::Look m_look;
    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_cursor;
    QString m_pending;
    qsizetype m_breaks = 0;
    qsizetype m_characters = 0;
    qsizetype m_run = 0;
    qsizetype m_longest = 0;
};

// The document form of a pasted text: CR LF, CR and LF break lines.
QString pastedDocumentForm(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList parts = lines.split(u'\n');
    for (QString &part : parts)
        part = toDocument(part);
    return parts.join(u'\n');
}

} // namespace

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    m_stopgap = std::make_unique<QTextDocument>();
    m_stopgap->setDocumentLayout(new QPlainTextDocumentLayout(m_stopgap.get()));
    PreparedText empty = prepare({}, look());
    empty.document->setDocumentLayout(new QPlainTextDocumentLayout(empty.document.get()));
    empty.document->setModified(false);
    m_versions.push_back(Version{std::move(empty.document), false, false});
    showVersion(0);
}

TextArea::~TextArea()
{
    setDocument(nullptr); // the edit's own, as the documents here go first
}

void TextArea::setUndoHistoryLimit(qint64 bytes)
{
    undoHistoryLimit() = bytes;
}

// Follows the shown document: typing ends the marks, the one empty line and
// the redo of replacements.
void TextArea::watch(QTextDocument *doc)
{
    // Typed text ends the one empty line, so a typed edit that empties the area
    // again leaves no line, as after Clear. Undo and redo of the text area's own edits
    // restore the empty line, and they do so only in an empty area.
    connect(doc, &QTextDocument::contentsChanged, this, [this] {
        if (!m_editing && !document()->isEmpty())
            m_blankLine = false;
    });
    // Whatever brought it, typing, a paste or an undo.
    connect(doc, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        clearMarks(); // they belong to the text as the command left it
        if (added > 0)
            noticeLongLines(from, from + added);
    });
    // A new edit after undoing replacements: they cannot be redone.
    connect(doc, &QTextDocument::undoCommandAdded, this,
            [this] { m_versions.resize(m_shown + 1); });
}

void TextArea::showVersion(std::size_t index)
{
    if (m_shown < m_versions.size())
        m_versions[m_shown].blankLine = m_blankLine;
    m_shown = index;
    Version &shown = m_versions[index];
    m_editing = true;
    if (shown.longLines != m_longLines) {
        setDocument(m_stopgap.get()); // so that only the shown document is laid out anew
        showLongLines(shown.longLines);
    }
    if (shown.document->defaultFont() != font())
        shown.document->setDefaultFont(font()); // changed while another text was shown
    setDocument(shown.document.get());
    disconnect(shown.document.get(), nullptr, this, nullptr);
    watch(shown.document.get());
    m_blankLine = shown.blankLine;
    m_editing = false;
    clearMarks();
}

TextArea::Look TextArea::look() const
{
    return Look{font()};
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
    result.reserve(doc->blockCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        result.append(fromDocument(b.text()));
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

PreparedText TextArea::prepare(const QStringList &lines, const Look &look)
{
    DocumentBuilder builder(look);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            builder.add(u"\n");
        builder.add(toDocument(lines.at(i)));
    }
    return builder.finish(lines.size());
}

PreparedText TextArea::prepareInsertion(const QString &text, int start, int end,
                                        const Look &look) const
{
    const QString raw = document()->toRawText(); // blocks end in U+2029, which splits them again
    DocumentBuilder builder(look);
    builder.add(QStringView(raw).left(start));
    builder.add(pastedDocumentForm(text));
    builder.add(QStringView(raw).mid(end));
    return builder.finish(builder.breaks() + 1); // pasted text is at least one line, however empty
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

// The replaced document stays, with its own typing undo, for as long as the
// history has room for it within the limit. A replacement that alone exceeds it
// cannot be undone; any other forgets the older steps first when the history
// would exceed the limit. Memory then follows the text, and the last command on
// a text of moderate size can always be undone.
void TextArea::replaceText(PreparedText text)
{
    const qint64 step = replacementBytes(text.characters, text.lines);
    std::size_t kept = m_shown; // the first version that stays
    if (step > undoHistoryLimit()) {
        kept = m_shown + 1;
        m_historyBytes = 0;
    } else if (m_historyBytes + step > undoHistoryLimit()) {
        const bool changed = document()->isModified();
        document()->clearUndoRedoStacks();
        document()->setModified(changed);
        m_historyBytes = step;
    } else {
        kept = 0;
        m_historyBytes += step;
    }
    if (text.lines <= 1)
        text.document->setDocumentLayout(new QPlainTextDocumentLayout(text.document.get()));
    const bool changed = document()->isModified();
    document()->clearUndoRedoStacks(QTextDocument::RedoStack); // the replacement is the next step
    document()->setModified(changed);
    text.document->setModified(true);
    m_versions.resize(m_shown + 1);
    m_versions.push_back(Version{std::move(text.document), text.blankLine, text.longLines});
    showVersion(m_versions.size() - 1);
    m_versions.erase(m_versions.begin(), m_versions.begin() + qsizetype(kept));
    m_shown -= kept;
}

// What the history keeps of a replacement of the whole text by one of this size.
qint64 TextArea::replacementBytes(qint64 characters, qint64 linesAfter) const
{
    return historyBytes(document()->characterCount(), document()->blockCount()) +
           historyBytes(characters, linesAfter);
}

bool TextArea::canUndoReplacingWith(const PreparedText &text) const
{
    return replacementBytes(text.characters, text.lines) <= undoHistoryLimit();
}

void TextArea::undo()
{
    if (document()->isUndoAvailable())
        QPlainTextEdit::undo();
    else if (m_shown > 0)
        showVersion(m_shown - 1);
}

void TextArea::redo()
{
    if (document()->isRedoAvailable())
        QPlainTextEdit::redo();
    else if (m_shown + 1 < m_versions.size())
        showVersion(m_shown + 1);
}

bool TextArea::isUndoAvailable() const
{
    return document()->isUndoAvailable() || m_shown > 0;
}

bool TextArea::isRedoAvailable() const
{
    return document()->isRedoAvailable() || m_shown + 1 < m_versions.size();
}

void TextArea::forgetHistory()
{
    const bool changed = document()->isModified();
    document()->clearUndoRedoStacks();
    document()->setModified(changed);
    m_versions.erase(m_versions.begin() + qsizetype(m_shown) + 1, m_versions.end());
    m_versions.erase(m_versions.begin(), m_versions.begin() + qsizetype(m_shown));
    m_shown = 0;
    m_historyBytes = 0;
}

bool TextArea::isChanged() const
{
    return document()->isModified();
}

// Undo back to the shown text makes it unchanged again, and only that.
void TextArea::markUnchanged()
{
    for (std::size_t i = 0; i < m_versions.size(); ++i)
        m_versions[i].document->setModified(i != m_shown);
}

void TextArea::noticeLongLines(int from, int to)
{
    if (m_longLines)
        return;
    const QTextBlock last = document()->findBlock(to);
    for (QTextBlock b = document()->findBlock(from); b.isValid(); b = b.next()) {
        if (b.length() - 1 > longestWordWrappedLine) { // the length counts the line break
            m_versions[m_shown].longLines = true;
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
    replaceText(prepare(lines, look()));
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
    setLines({});
}

void TextArea::insertText(const QString &text)
{
    clearMarks(); // a paste of nothing ends them too
    if (text.isEmpty())
        return;
    const QString form = pastedDocumentForm(text);
    QTextCursor caret = textCursor();
    // Pasted text is at least one line, however empty.
    edit(caret, 1, [&](QTextCursor &cursor) {
        cursor.insertText(form);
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
    // The document's own undo knows only the shown text.
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        if (event == QKeySequence::Undo)
            undo();
        else
            redo();
        event->accept();
        return;
    }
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

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // The menu's own undo and redo know only the shown text.
    const auto retarget = [&](const char *name, bool available, void (TextArea::*step)()) {
        if (QAction *action = menu->findChild<QAction *>(QLatin1String(name))) {
            action->disconnect();
            action->setEnabled(available);
            connect(action, &QAction::triggered, this, step);
        }
    };
    retarget("edit-undo", isUndoAvailable(), &TextArea::undo);
    retarget("edit-redo", isRedoAvailable(), &TextArea::redo);
    menu->exec(event->globalPos());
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
