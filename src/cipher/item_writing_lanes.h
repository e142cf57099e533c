// A group's items written out block after block (see lane_arithmetic.h for
// how the file is included): by permutes where the lanes have them and a
// block has few items, by transposes or one at a time otherwise.
#pragma once

#include "cipher/run_output.h"
#include "cipher/wide_kernels.h"

#include <array>
#include <cstring>

namespace quantum {
namespace {

// Where the two bytes of a block's item lie in a row.
enum class ItemLayout {
    lowHalf,          // the low half of the block's lane: a code unit
    digitUnits,       // bytes 0 and 2 of the block's lane: two digits as code units
    firstOfNarrowed,  // the 16-bit lane where Lanes::narrow put the block's lane
    secondOfNarrowed, // of its first vector, or of its second
};

// The packing index of Lanes16::placeItems for the layout.
template <typename L = Lanes> QUANTUM_LANES_TARGET inline typename L::V packingOf(ItemLayout layout)
{
    static constexpr auto indices = [] {
        std::array<std::array<std::uint8_t, 64>, 4> n{};
        for (int i = 0; i < 32; ++i) {
            // Narrowing puts four lanes of the first vector, then four of the
            // second, in each 128 bits.
            const int l = i % 16, second = i / 16 * 64;
            const int narrowed = second + 2 * (l / 4 * 8 + l % 4);
            const int at[4][2] = {{second + 4 * l, second + 4 * l + 1},
                                  {second + 4 * l, second + 4 * l + 2},
                                  {narrowed, narrowed + 1},
                                  {narrowed + 8, narrowed + 9}};
            for (int layout = 0; layout < 4; ++layout)
                for (int b = 0; b < 2; ++b)
                    n[layout][2 * i + b] = static_cast<std::uint8_t>(at[layout][b]);
        }
        return n;
    }();
    return L::load(indices[static_cast<int>(layout)].data());
}

// Writes items of one code unit each (below 2^16) of `blocks` blocks, block
// after block: item k of block l is lane l of rows[k]. `room` code units
// from out may be written.
template <typename L = Lanes>
QUANTUM_LANES_TARGET inline void writeCodeUnits(const EncipherTables &t, const V *rows, int items,
                                                int blocks, char16_t *out, qsizetype room)
{
    if constexpr (L::placesItems) {
        if (t.unitOrder) {
            L::placeItems(*t.unitOrder, rows, packingOf(ItemLayout::lowHalf), blocks,
                          [&](int v, V units, int n)
                              QUANTUM_LANES_TARGET { L::storeUnits(out + 32 * v, units, n); });
            return;
        }
    }
    // Two units to a lane, each pair of rows in one, for the transpose.
    V pairs[(EncipherTables::maxResidues + 1) / 2];
    for (int p = 0; 2 * p < items; ++p)
        pairs[p] =
            2 * p + 1 < items ? L::bitOr(rows[2 * p], L::shl(rows[2 * p + 1], 16)) : rows[2 * p];
    writePairs(pairs, (items + 1) / 2, items, blocks, out, room);
}

// The two digit bytes of a digitUnits lane as code units, the other bytes
// cleared.
struct DigitUnits {
    QUANTUM_LANES_TARGET V operator()(V row) const
    {
        return Lanes::bitAnd(row, Lanes::set(0x00FF00FF));
    }
};

// The digit bytes of one of the two groups in a narrowed row, as code units.
struct WidenFirst {
    QUANTUM_LANES_TARGET V operator()(V row) const { return Lanes::widenFirst(row); }
};
struct WidenSecond {
    QUANTUM_LANES_TARGET V operator()(V row) const { return Lanes::widenSecond(row); }
};

// Writes items of two digit bytes each, as two code units, of `blocks`
// blocks, block after block: item k of block l lies in rows[k] as the layout
// says (digitUnits: the lane's other bytes of no meaning). `room` code units
// from out may be written. Inlined: as a call of its own Photon enciphered
// 2-3 % slower.
template <typename L = Lanes>
[[gnu::always_inline]] QUANTUM_LANES_TARGET inline void
writeDigitPairs(const EncipherTables &t, const V *rows, ItemLayout layout, int items, int blocks,
                char16_t *out, qsizetype room)
{
    if constexpr (L::placesItems) {
        if (t.pairOrder) {
            L::placeItems(*t.pairOrder, rows, packingOf(layout), blocks,
                          [&](int v, V pairs, int n) QUANTUM_LANES_TARGET {
                              L::storeUnits(out + 64 * v, L::unitsOfFirstBytes(pairs), 2 * n);
                              if (n > 16)
                                  L::storeUnits(out + 64 * v + 32, L::unitsOfSecondBytes(pairs),
                                                2 * n - 32);
                          });
            return;
        }
    }
    if (layout == ItemLayout::digitUnits)
        writePairs(rows, items, 2 * items, blocks, out, room, DigitUnits{});
    else if (layout == ItemLayout::firstOfNarrowed)
        writePairs(rows, items, 2 * items, blocks, out, room, WidenFirst{});
    else
        writePairs(rows, items, 2 * items, blocks, out, room, WidenSecond{});
}

// writeDigitPairs of blocks first .. first+n-1 of `blocks`: of a line whose
// units start at out, or of a run, where the run's output places them.
[[gnu::always_inline]] QUANTUM_LANES_TARGET inline void
placeDigitPairs(const EncipherTables &t, const V *rows, ItemLayout layout, int items,
                qsizetype first, int n, qsizetype blocks, char16_t *out)
{
    writeDigitPairs(t, rows, layout, items, n, out + 2 * items * first,
                    2 * items * (blocks - first));
}

[[gnu::always_inline]] QUANTUM_LANES_TARGET inline void
placeDigitPairs(const EncipherTables &t, const V *rows, ItemLayout layout, int items,
                qsizetype first, int n, qsizetype, RunOutput &out)
{
    qsizetype room = 0;
    char16_t *to = out.place(first, n, room);
    writeDigitPairs(t, rows, layout, items, n, to, room);
    out.placed(first, n);
}

// The digit pairs of two groups of blocks, first .. first+15 and the next n,
// which the rows hold narrowed (see Lanes::narrow).
template <typename Output>
[[gnu::always_inline]] QUANTUM_LANES_TARGET inline void
placeNarrowedPairs(const EncipherTables &t, const V *rows, int items, qsizetype first, int n,
                   qsizetype blocks, Output &out)
{
    placeDigitPairs(t, rows, ItemLayout::firstOfNarrowed, items, first, Lanes::count, blocks, out);
    placeDigitPairs(t, rows, ItemLayout::secondOfNarrowed, items, first + Lanes::count, n, blocks,
                    out);
}

} // namespace
} // namespace quantum
