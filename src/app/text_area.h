#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>
#include <vector>

// The text area. The rest of the program sees it as a list of lines, read and
// replaced by index. Lines are read from the document's blocks, so no character
// is ever changed on the way out (U+00A0 stays U+00A0); storing a line drops
// U+0000 and nothing else.
//
// The document splits blocks at CR, LF, U+2029 and two frame markers, so a line
// holding one of them is kept in the document as U+0000 followed by a visible
// stand-in. U+0000 never occurs in a stored line, which makes the escape exact.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    QStringList lines() const;
    int lineCount() const;
    QString line(int index) const;

    // Replaces the whole text in one edit: one undo step, however many lines,
    // as long as the undo history has room for it.
    void setLines(const QStringList &lines);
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

    // How much the undo history may keep of the texts that whole-text
    // replacements took away, in bytes, roughly; past it older steps are
    // forgotten, and a replacement larger than that cannot be undone.
    static void setUndoHistoryLimit(qint64 bytes);
    // Whether replacing the whole text by these lines could be undone.
    bool canUndoReplacingWith(const QStringList &lines) const;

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
    QMimeData *createMimeDataFromSelection() const override;

private:
    // One undo step, whatever the change does.
    void edit(QTextCursor cursor, int linesAfter, const std::function<void(QTextCursor &)> &change);
    qint64 replacementBytes(qint64 characters, qint64 linesAfter) const;
    void replaceText(const QString &text, int linesAfter);
    void startAfresh(const QString &text, int linesAfter);
    void noticeLongLines(int from, int to);
    void showLongLines(bool longLines);

    // An empty document holds no line, or one empty line when that was stored.
    bool m_blankLine = false;
    bool m_editing = false;
    bool m_longLines = false;  // some line is too long to wrap at word boundaries
    qint64 m_historyBytes = 0; // what the undo history keeps of replaced texts, roughly
    std::vector<qsizetype> m_markedLines;
};
