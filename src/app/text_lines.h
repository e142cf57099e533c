#pragma once

#include "app/packed_lines.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <compare>
#include <memory>
#include <optional>
#include <vector>

// A place in the text: a line and a code unit within it.
struct TextPosition {
    qsizetype line = 0;
    qsizetype column = 0;
    friend auto operator<=>(const TextPosition &, const TextPosition &) = default;
};

// A change of the text: the lines from `first` on that it takes away and
// those it puts in their place. A whole-text command is one splice of every
// line; as lines share their characters, keeping one costs little more than
// the text it took away.
struct LineSplice {
    enum class Kind {
        Command, // stays a step of its own
        Typing,  // typed characters in a row make one step
        Erasing, // so do erased ones
    };
    qsizetype first = 0;
    QStringList removed;
    QStringList inserted;
    TextPosition caretBefore;
    TextPosition caretAfter;
    Kind kind = Kind::Command;
};

// The splice that puts `text` in place of the text from `start` to `end`:
// CR LF, CR and LF break lines, every other character is kept as it is.
LineSplice insertion(const QStringList &lines, TextPosition start, TextPosition end,
                     const QString &text);

// The lines of the text area and the history of their changes. Storing a line
// drops U+0000 and nothing else. The history keeps its steps within a limit of
// memory; past it the older steps are forgotten, and a step larger than the
// limit alone cannot be undone. A text that a whole-text step replaced, or
// that was undone, is kept packed while out of sight when that saves memory
// (compressed, see PackedLines): it is packed on another thread and taken in
// on the window's.
class TextLines {
public:
    TextLines();
    TextLines(const TextLines &) = delete;
    TextLines &operator=(const TextLines &) = delete;

    const QStringList &lines() const { return m_lines; }

    // Applies the splice as the next step of the history, or as part of the
    // last one when it continues its typing or erasing.
    void apply(LineSplice splice);

    // Where the caret goes after the step, or nothing when there was none.
    std::optional<TextPosition> undo();
    std::optional<TextPosition> redo();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The text as it is becomes the start of the history.
    void forgetHistory();

    // Whether the text differs from the one last marked unchanged.
    bool isChanged() const { return m_unchangedAt != m_done; }
    void markUnchanged() { m_unchangedAt = m_done; }

    // What the history keeps of each step, roughly, in bytes.
    static qint64 stepBytes(const LineSplice &splice);
    static void setHistoryLimit(qint64 bytes);
    static qint64 historyLimit();

    // What the history holds of the texts out of sight, roughly, in bytes:
    // each packed text at its compressed size, each list as stepBytes counts it.
    qint64 heldBytes() const;

    // How many texts of the history are packed, and how many are being packed; for tests.
    qsizetype packedTexts() const;
    qsizetype textsBeingPacked() const { return qsizetype(m_packing.size()); }

private:
    // Lines a step keeps: a list, or the same packed.
    struct KeptLines {
        QStringList list;
        std::shared_ptr<const PackedLines> packed;
        bool staysList = false; // packed, it would save little
        qsizetype size() const { return packed ? packed->size() : list.size(); }
        QStringList lines() const { return packed ? packed->lines() : list; }
    };
    struct Step {
        LineSplice::Kind kind;
        qsizetype first;
        KeptLines removed, inserted;
        TextPosition caretBefore, caretAfter;
        qint64 bytes;
        // Its sides are every line before and after it. The text on show is
        // the one side such a step does not keep: the text after it while it
        // is done, the text before it once undone. Undo and redo take the
        // text on show into the step, so a small edit after a whole-text
        // step copies no list the history shares, and no text is held twice.
        bool wholeText;
    };

    bool continuesLastStep(const LineSplice &splice) const;
    // Puts the step's side `shown` on show in place of its side `hidden`:
    // undo shows what a step removed, redo what it inserted.
    void show(Step &step, KeptLines &shown, KeptLines &hidden);
    void splice(qsizetype first, qsizetype removed, const QStringList &inserted);
    void makeRoom(qint64 bytes);
    bool mayPack(const QStringList &lines) const;
    void packHiddenTexts();
    void takePackedTexts();

    static constexpr std::size_t nowhere = std::size_t(-1);

    QStringList m_lines;
    std::vector<Step> m_steps; // oldest first; those from m_done on are undone
    std::size_t m_done = 0;
    std::size_t m_unchangedAt = 0; // the number of steps done when marked; nowhere once forgotten
    qint64 m_historyBytes = 0;
    // A list being packed, held so that no other list takes its place in
    // memory; packed stays empty when packing would save little.
    struct Packing {
        QStringList lines;
        std::shared_ptr<const PackedLines> packed;
        std::atomic<bool> done = false;
    };
    std::vector<std::shared_ptr<Packing>> m_packing;
    QTimer m_packingCheck;
};
