#pragma once

#include "cipher/block_bytes.h"
#include "cipher/line_ciphers.h"
#include "cipher/run_output.h"
#include "cipher/wide_kernels.h"
#include "text/line_arena.h"

#include <span>
#include <vector>

namespace quantum {

// Enciphers lines a run at a time: the vector kernels draw a group of blocks
// at once, and a short line leaves most of its last group's lanes idle. So
// short lines are loaded into the source one after the other, as many as the
// arena's block has room for, and drawn together; a longer line is drawn
// alone, as a group spanning two of them would cost more than it saves.
// blocksOf(i) gives line i's blocks, or 0 for a line left as it is (with its
// result set), once for each line; add(i, blocks) loads it after the run's,
// false when it cannot be enciphered after all (with its result set);
// draw(output) draws the run's blocks through output. Each line enciphered is
// written in its order, `unitsPerBlock` units a block; encipher returns the
// units written.
class LineRuns {
public:
    // Lines of at most `shortBlocks` blocks share runs.
    explicit LineRuns(qsizetype shortBlocks) : m_shortBlocks(shortBlocks) {}

    template <typename BlocksOf, typename Add, typename Draw>
    qint64 encipher(Lines lines, LineSink out, LineArena &arena, BlockSource &source,
                    int unitsPerBlock, BlocksOf blocksOf, Add add, Draw draw)
    {
        qint64 written = 0;
        // Draws the source's blocks, those of the lines `members` that end
        // where `ends` say, and writes the lines.
        const auto drawLines = [&](std::span<const std::size_t> members,
                                   std::span<const qsizetype> ends, qsizetype units) {
            RunOutput output(arena.start(units), unitsPerBlock, ends, units, m_group.data());
            draw(output);
            qsizetype from = 0;
            for (std::size_t k = 0; k < members.size(); ++k) {
                const qsizetype lineUnits = (ends[k] - from) * unitsPerBlock;
                from = ends[k];
                out.lines[members[k]] = arena.finish(lineUnits);
                out.results[members[k]] = LineResult::Enciphered;
                written += lineUnits;
            }
        };
        qsizetype runUnits = 0, room = 0;
        const auto drawRun = [&] {
            if (!m_lines.empty())
                drawLines(m_lines, m_ends, runUnits);
            m_lines.clear();
            m_ends.clear();
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const qsizetype blocks = blocksOf(i);
            if (blocks == 0)
                continue;
            const qsizetype units = blocks * unitsPerBlock;
            if (blocks > m_shortBlocks) {
                drawRun();
                source.clear();
                if (add(i, blocks))
                    drawLines(std::span(&i, 1), std::span(&blocks, 1), units);
                continue;
            }
            if (!m_lines.empty() && runUnits + 1 + units > room)
                drawRun();
            if (m_lines.empty()) {
                source.clear();
                runUnits = -1;
                room = arena.room();
            }
            if (!add(i, blocks))
                continue;
            runUnits += 1 + units;
            m_ends.push_back(source.blocks());
            m_lines.push_back(i);
        }
        drawRun();
        return written;
    }

private:
    qsizetype m_shortBlocks;
    std::vector<char16_t> m_group = std::vector<char16_t>(RunOutput::groupRoom);
    std::vector<qsizetype> m_ends;    // the block after each line's last
    std::vector<std::size_t> m_lines; // the index of each line of the run
};

} // namespace quantum
