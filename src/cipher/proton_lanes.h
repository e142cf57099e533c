// Proton's code units, a vector of blocks at a time (see lane_arithmetic.h
// for how the file is included).
#pragma once

#include "cipher/block_residues_lanes.h"
#include "cipher/item_writing_lanes.h"
#include "cipher/run_output.h"

#include <algorithm>

namespace quantum {
namespace {

QUANTUM_LANES_TARGET void writeProton(const EncipherTables &t, const BlockSource &source,
                                      const RunOutput &output)
{
    RunOutput out = output;
    const qsizetype blocks = source.blocks();
    const int count = static_cast<int>(t.residues.size()); // odd: the last pair has a filler
    const int units = (count + 1) / 2;
    V a[EncipherTables::maxResidues];
    V unitsOf[(EncipherTables::maxResidues + 1) / 2];

    for (qsizetype first = 0; first < blocks; first += Lanes::count) {
        const int n = static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first));
        V byteSum;
        groupResidues(t, source, first, n, a, byteSum);
        for (int p = 0; p < units; ++p) {
            // Residues x and x+1 in one code unit, x+1 the filler 0 in the last.
            const V low = 2 * p + 1 < count ? a[2 * p + 1] : Lanes::zero();
            unitsOf[p] =
                Lanes::add(shortTimes(a[2 * p], t.radix), plus(low, t.residues[2 * p].shift + 256));
        }
        qsizetype room = 0;
        char16_t *to = out.place(first, n, room);
        writeCodeUnits(t, unitsOf, units, n, to, room);
        out.placed(first, n);
    }
}

} // namespace
} // namespace quantum
