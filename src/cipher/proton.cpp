/*
 * Turns lines into Proton code units and back. Enciphering cuts a line into blocks, takes the
 * residues of each block's number and packs them two to a code unit; the wide kernels write a run
 * when there are tables for them, writeBlocks otherwise, and both have to give the same code
 * units. Deciphering is left to LineDeciphering, which gets the radix and the filler's bound from
 * here. Both directions pass the key through evenKey first, so that they agree on moduli and
 * radix.
 */
#include "cipher/proton.h"

#include "cipher/block_bytes.h"
#include "cipher/key_schedule.h"
#include "cipher/line_deciphering.h"
#include "cipher/line_runs.h"
#include "cipher/residue_system.h"
#include "cipher/wide_kernels.h"
#include "text/line_arena.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace quantum {

namespace {

constexpr qsizetype longestLine = longestEncipheredLine(CipherMode::Proton);

// The key with an even number of residue positions.
Key evenKey(const Key &key)
{
    // Pairs start at the even positions 2, 4 and so on, and the last one is lastModulus with a
    // filler: 13 becomes 14, which makes 7 code units.
    Key even = key;
    if (even.lastModulus % 2 != 0)
        ++even.lastModulus;
    return even;
}

// The largest modulus: the radix of a residue pair.
int largestModulus(const Key &key)
{
    int largest = 2;
    for (int i = 2; i <= key.lastModulus; ++i)
        largest = std::max(largest, key.moduli[i]);
    return largest;
}

class ProtonEncipherer final : public LineEncipherer {
public:
    explicit ProtonEncipherer(const Key &key)
        : m_key(evenKey(key)), m_radix(largestModulus(m_key)), m_residues(m_key),
          m_source(m_key.stream.data(), m_key.length), m_kernels(wideKernels())
    {
        if (m_kernels != nullptr)
            m_tables = encipherTables(m_key);
    }

    Tally encipher(Lines lines, CarriedSums &, LineSink out) override
    {
        const int length = m_key.length;
        Tally tally;
        tally.written = m_runs.encipher(
            lines, out, m_arena, m_source, m_key.lastModulus / 2,
            [&](std::size_t i) -> qsizetype {
                // Counted as read before the length checks, so a line that is too long still adds
                // to the tally.
                const qsizetype h = lines[i].size();
                tally.read += h;
                if (h == 0)
                    return 0;
                if (h > longestLine) {
                    out.results[i] = LineResult::TooLong;
                    return 0;
                }
                // The line has 2h bytes, but the remainder is taken of h: 6 code units at length 4
                // give 12 / 4 = 3 blocks and one more, as 6 % 4 is 2.
                return 2 * h / length + (h % length != 0 ? 1 : 0);
            },
            [&](std::size_t i, qsizetype blocks) {
                m_source.addUnits(lines[i], blocks);
                return true;
            },
            [&](RunOutput &output) {
                // m_tables is filled only when m_kernels is not null, so this one test covers
                // both.
                if (m_tables)
                    m_kernels->writeProton(*m_tables, m_source, output);
                else
                    writeBlocks(output);
            });
        return tally;
    }

    void advance(Lines, CarriedSums &) override {}

private:
    // The run's blocks one at a time, on any processor.
    void writeBlocks(RunOutput &out)
    {
        const int last = m_key.lastModulus;
        std::array<std::uint32_t, BlockSource::maxWords> words{};
        std::array<int, 64> residue{};
        for (qsizetype b = 0; b < m_source.blocks(); ++b) {
            m_source.block(b, words.data());
            m_residues.encode(words.data(), residue.data());
            residue[last + 1] = 0; // the filler of the block's last code unit
            // The second residue is below the radix, so a division separates the two again: with
            // radix 50, residues 3 and 7 and stream byte 20 the code unit is 150 + 7 + 20 + 256 =
            // 433.
            out.write(b, 1, [&](char16_t *o, qsizetype) {
                for (int x = 2; x <= last; x += 2)
                    *o++ = static_cast<char16_t>(residue[x] * m_radix + residue[x + 1] +
                                                 (m_key.stream[x - 2] & 0xFF) + 256);
            });
        }
    }

    LineArena m_arena;
    LineRuns m_runs{shortLineBlocks()};
    // Has to stay declared before m_radix, m_residues and m_source, whose initialisers read it.
    const Key m_key;
    int m_radix;
    const ResidueSystem m_residues;
    BlockSource m_source;
    const WideKernels *m_kernels;
    std::optional<EncipherTables> m_tables;
};

class ProtonDecipherer final : public LineDecipherer {
public:
    explicit ProtonDecipherer(const Key &key)
        : m_lines(BlockReader(evenKey(key), unitsOf(evenKey(key))), CipherMode::Proton,
                  ReadCount::everyLine)
    {
    }

    Tally decipher(Lines lines, LineSink out) override { return m_lines.decipher(lines, out); }

private:
    static WideBlockReader::ProtonUnits unitsOf(const Key &key)
    {
        // The bound a filler has to stay below when read back; for lastModulus 14 it is the least
        // of moduli[2] to moduli[7].
        int smallestLow = key.moduli[2];
        for (int k = 2; k <= key.lastModulus / 2; ++k)
            smallestLow = std::min(smallestLow, key.moduli[k]);
        return {largestModulus(key), smallestLow};
    }

    LineDeciphering<UnitWriter> m_lines;
};

} // namespace

std::unique_ptr<LineEncipherer> protonEncipherer(const Key &key)
{
    return std::make_unique<ProtonEncipherer>(key);
}

std::unique_ptr<LineDecipherer> protonDecipherer(const Key &key)
{
    return std::make_unique<ProtonDecipherer>(key);
}

} // namespace quantum
