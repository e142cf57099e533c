#pragma once

#include "cipher/wide_kernels.h"

#include <array>
#include <cstdint>
#include <memory>

namespace quantum {

struct Key;

// Reads groups of enciphered blocks with the vector kernels of the
// instruction set in use, one block per lane: each block's residues from its
// characters, the number they hold and the redundancy check, exactly as
// ResidueSystem::decode settles them.
class WideBlockReader {
public:
    // How a mode writes the value of residue j: two characters, each a digit
    // of `value` (at most 127; -1 where the character is no digit), read back
    // as first*firstWeight + second*secondWeight - shift[j - 2].
    struct Digits {
        std::array<std::int8_t, 128> value;
        int firstWeight = 1;
        int secondWeight = 1;
        std::array<int, 64> shift{};
    };

    // Proton's code units: a pair of residues in each, in the given radix.
    struct ProtonUnits {
        int radix;
        int smallestLow; // the filler of a block's last unit is below it
    };

    // Null when the instruction set in use has no kernels or the blocks are
    // too large for them.
    static std::unique_ptr<WideBlockReader> make(const Key &key, const Digits &digits);
    static std::unique_ptr<WideBlockReader> make(const Key &evenKey, const ProtonUnits &units);

    int groupSize() const { return m_kernels->groupSize; }
    static constexpr int maxGroupSize = 16;
    static constexpr int maxWords = 5;

    // The numbers of `blocks` (1 to groupSize) blocks; on `read`, word c of
    // block b is words[c * groupSize() + b].
    ReadOutcome read(const char16_t *units, int blocks, std::uint32_t *words) const
    {
        return m_kernels->read(m_tables, units, blocks, words);
    }

private:
    WideBlockReader() = default;
    static std::unique_ptr<WideBlockReader> make(const Key &key, ReaderTables tables);

    const WideKernels *m_kernels = nullptr;
    ReaderTables m_tables;
};

} // namespace quantum
