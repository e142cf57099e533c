#pragma once

#include <QString>
#include <QStringView>

namespace quantum {

// The lines a command writes, many to a block of memory instead of an
// allocation each: making and freeing a string per line took a good part of a
// command on short lines, and their headers a part of its memory. Each line is
// a string that shares its block and ends in U+0000 like any other; the block
// is freed with the last of its lines. Lines follow each other in memory in
// their order, as a command reads them. Changing a line copies it out first,
// but Qt grows such a copy keeping the space before the line in its block:
// whoever lengthens a line builds a new string instead.
class LineArena {
public:
    LineArena() = default;
    ~LineArena();
    LineArena(const LineArena &) = delete;
    LineArena &operator=(const LineArena &) = delete;

    // Room for a line of at most `units` code units: write them, then finish.
    char16_t *start(qsizetype units);
    // The line of the first `units` code units written since start.
    QString finish(qsizetype units);
    // The characters written as a line.
    QString copy(QStringView characters);
    // The most units a line may have and still go in the block being
    // written (none, or fewer, before the first).
    qsizetype room() const { return m_size - m_used - 1; }

private:
    // Blocks start small, for a few lines, and double up to a size below what
    // glibc maps apart from its heap, which costs a system call.
    static constexpr qsizetype firstBlockUnits = 512;
    static constexpr qsizetype largestBlockUnits = 32 * 1024;
    // Each line holds a reference to its block. Counted a line at a time, each
    // took an atomic instruction, which waits until the stores before it are
    // done, the line's own characters among them: the references are taken
    // for many lines at once, and those left over given back with the block.
    static constexpr int referencesAtOnce = 1024;
    void giveBackSpareReferences();

    QString m_block;      // the block being written
    qsizetype m_size = 0; // its code units
    qsizetype m_used = 0; // those taken by finished lines
    qsizetype m_nextSize = firstBlockUnits;
    int m_spareReferences = 0; // taken on the block for lines still to come
};

// The line, or a copy of its characters when its memory is more than twice
// theirs, as when it shares a block with other lines: kept apart from them,
// it holds little more than its own characters.
QString lineApart(const QString &line);

} // namespace quantum
