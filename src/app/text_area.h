#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <vector>

// A whole text as a document of its own, laid out for the text area, ready to
// take the place of the text area's document. Built on any thread.
struct PreparedText {
    std::unique_ptr<QTextDocument> document;
    qsizetype lines = 0;
    qsizetype characters = 0; // as the document holds them, line breaks included
    bool blankLine = false;   // an empty document that stands for one empty line
    bool longLines = false;
};

// The text area. The rest of the program sees it as a list of lines, read and
// replaced by index. Lines are read from the document's blocks, so no character
// is ever changed on the way out (U+00A0 stays U+00A0); storing a line drops
// U+0000 and nothing else.
//
// The document splits blocks at CR, LF, U+2029 and two frame markers, so a line
// holding one of them is kept in the document as U+0000 followed by a visible
// stand-in. U+0000 never occurs in a stored line, which makes the escape exact.
//
// A whole-text replacement builds a new document, away from the window's thread
// when it is large, and shows it; the document it replaced is kept for undo, with
// the typing undo of each. So no replacement copies the old text, and none
// records it line by line.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);
    ~TextArea() override;

    // Reads the shown document; safe on another thread while the text stays as it is.
    QStringList lines() const;
    int lineCount() const;
    QString line(int index) const;

    // What building a document for this text area needs, read on the window's thread.
    struct Look {
        QFont font;
    };
    Look look() const;
    // Any thread: the document of these lines, or of a text already in the
    // document's form (escaped, blocks split at line feeds).
    static PreparedText prepare(const QStringList &lines, const Look &look);
    static PreparedText prepareDocumentText(const QString &text, qsizetype lines, const Look &look);
    // The document after inserting `text` in place of the selection from `start` to
    // `end` (positions in the document), as insertText() leaves it; any thread.
    PreparedText prepareInsertion(const QString &text, int start, int end, const Look &look) const;

    // Replaces the whole text in one edit: one undo step, however many lines,
    // as long as the undo history has room for it.
    void setLines(const QStringList &lines);
    void replaceText(PreparedText text);
    // A command's result: written as one edit, and not at all when no line
    // changed, so an idle command leaves no empty undo step.
    void setLinesIfChanged(const QStringList &before, const QStringList &after);
    void setLine(int index, const QString &text);
    void appendLines(const QStringList &lines);
    void clearLines();

    // Inserts text at the caret in place of the selection, as a paste does: CR LF, CR and LF
    // break lines, every other character is kept as it is (U+0000 dropped, as in any line).
    // One undo step.
    void insertText(const QString &text);

    // The lines joined by line feeds, as Copy puts them on the clipboard.
    QString text() const;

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
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    // The shown text becomes the start of the history: nothing before it to undo.
    void forgetHistory();

    // How much the undo history may keep of the texts that whole-text
    // replacements took away, in bytes, roughly; past it older steps are
    // forgotten, and a replacement larger than that cannot be undone.
    static void setUndoHistoryLimit(qint64 bytes);
    // Whether replacing the whole text by this one could be undone.
    bool canUndoReplacingWith(const PreparedText &text) const;

    // Whether the text changed, by typing or by a command, since it was last
    // marked unchanged; undo back to that point makes it unchanged again.
    bool isChanged() const;
    void markUnchanged();

signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // A whole text the area showed or shows, with the typing undo of its own.
    struct Version {
        std::unique_ptr<QTextDocument> document;
        bool blankLine = false;
        bool longLines = false;
    };

    // One undo step, whatever the change does.
    void edit(QTextCursor cursor, int linesAfter, const std::function<void(QTextCursor &)> &change);
    qint64 replacementBytes(qint64 characters, qint64 linesAfter) const;
    void showVersion(std::size_t version);
    void watch(QTextDocument *document);
    void noticeLongLines(int from, int to);
    void showLongLines(bool longLines);

    std::unique_ptr<QTextDocument> m_stopgap; // shown while the look changes between documents
    std::vector<Version> m_versions;          // oldest first; those after the shown one are undone
    std::size_t m_shown = 0;
    // An empty document holds no line, or one empty line when that was stored.
    bool m_blankLine = false;
    bool m_editing = false;
    bool m_longLines = false;  // some line is too long to wrap at word boundaries
    qint64 m_historyBytes = 0; // what the undo history keeps of replaced texts, roughly
    std::vector<qsizetype> m_markedLines;
};
