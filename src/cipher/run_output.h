#pragma once

#include <QtGlobal>

#include <algorithm>
#include <span>

namespace quantum {

// Where the vector kernels write the units of a run of lines' blocks: the
// blocks of several short lines are drawn together, since one line at a time
// leaves most lanes of a vector idle. Each line's units are followed by one
// unit of its own, its terminator (see LineArena), so block b of the run
// starts at b * unitsPerBlock plus the number of lines before its own.
class RunOutput {
public:
    // The most units a group of blocks written at once may have, and the
    // size of the place where a group of more than one line is written.
    static constexpr int mostGroupUnits = 16 * 128;
    static constexpr int groupRoom = mostGroupUnits + 64;

    // `lineEnds`: the block after each line's last, in order; `units`: those
    // from `out` that may be written, the terminators' included; `group`:
    // groupRoom units.
    RunOutput(char16_t *out, int unitsPerBlock, std::span<const qsizetype> lineEnds,
              qsizetype units, char16_t *group)
        : m_out(out), m_unitsPerBlock(unitsPerBlock), m_lineEnds(lineEnds.data()), m_units(units),
          m_lineEnd(lineEnds[0]), m_oneLine(lineEnds.size() == 1), m_group(group)
    {
        Q_ASSERT(16 * unitsPerBlock <= mostGroupUnits);
    }

    // A run of one line, whose units the kernels write straight from first()
    // on: placing each group of a long line measured 10-16 % slower.
    bool oneLine() const { return m_oneLine; }
    char16_t *first() const { return m_out; }

    // Where to write the units of blocks first .. first+n-1 (at most 16,
    // groups in order), block after block; `room` units may be written there.
    // Call placed(first, n) once they are written.
    char16_t *place(qsizetype first, int n, qsizetype &room)
    {
        while (first >= m_lineEnd)
            m_lineEnd = m_lineEnds[++m_line];
        const qsizetype at = first * m_unitsPerBlock + static_cast<qsizetype>(m_line);
        if (first + n <= m_lineEnd) {
            room = m_units - at;
            return m_out + at;
        }
        // Blocks of more than one line: written apart, then each line's share
        // moved to its place.
        room = groupRoom;
        return m_group;
    }

    void placed(qsizetype first, int n)
    {
        if (first + n <= m_lineEnd)
            return;
        std::size_t line = m_line;
        for (qsizetype b = first; b < first + n; ++line) {
            const qsizetype end = std::min(first + n, m_lineEnds[line]);
            copyUnits(m_out + b * m_unitsPerBlock + static_cast<qsizetype>(line),
                      m_group + (b - first) * m_unitsPerBlock, (end - b) * m_unitsPerBlock);
            b = end;
        }
    }

    // The same around write(to, room), which writes the units.
    template <typename Write> void write(qsizetype first, int n, Write &&write)
    {
        qsizetype room = 0;
        write(place(first, n, room), room);
        placed(first, n);
    }

private:
    // Copies `count` units in pieces of fixed sizes: a call of memcpy in a
    // kernel's loop would make the compiler keep its vectors in memory, as
    // a call may change every vector register.
    static void copyUnits(char16_t *to, const char16_t *from, qsizetype count)
    {
        qsizetype k = 0;
        for (; k + 8 <= count; k += 8)
            __builtin_memcpy(to + k, from + k, 16);
        if (count >= 8) {
            __builtin_memcpy(to + count - 8, from + count - 8, 16);
            return;
        }
        for (; k < count; ++k)
            to[k] = from[k];
    }

    char16_t *m_out;
    int m_unitsPerBlock;
    const qsizetype *m_lineEnds;
    qsizetype m_units;
    std::size_t m_line = 0;
    qsizetype m_lineEnd; // of line m_line
    bool m_oneLine;
    char16_t *m_group;
};

} // namespace quantum
