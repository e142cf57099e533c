// The residues of a group of plaintext blocks, one block per lane, for the
// enciphering kernels (see lane_arithmetic.h for how the file is included).
#pragma once

#include "cipher/block_bytes.h"
#include "cipher/wide_kernels.h"

namespace quantum {
namespace {

// The two bytes of a 16-bit value, one in each half of the lane.
QUANTUM_LANES_TARGET inline V spreadBytes(V u)
{
    return Lanes::bitAnd(Lanes::bitOr(u, Lanes::shl(u, 8)), Lanes::set(0x00FF00FF));
}

// Residue j = 2..lastModulus of blocks first .. first+n-1 of the source in
// a[j-2], lane l for block first+l, and the sum of each block's masked bytes.
// Lanes from n on hold zeros.
QUANTUM_LANES_TARGET inline void groupResidues(const EncipherTables &t, const BlockSource &source,
                                               qsizetype first, int n, V *a, V &byteSum)
{
    const M valid = Lanes::firstLanes(n);
    const V offsets =
        plus(times(Lanes::iota(), t.length), static_cast<std::int32_t>(first * t.length));
    // The loops unrolled in full (to BlockSource::maxWords and
    // EncipherTables::maxBytePairs), so that the pairs stay in registers.
    V pairs[EncipherTables::maxBytePairs + 1];
#pragma GCC unroll 5
    for (int c = 0; c < source.words(); ++c) {
        V w = Lanes::gather<1>(source.bytes(), plus(offsets, 4 * c), valid);
        w = Lanes::bitAnd(
            Lanes::bitXor(w, Lanes::set(static_cast<std::int32_t>(source.maskWord(c)))),
            Lanes::set(static_cast<std::int32_t>(source.keepWord(c))));
        w = Lanes::blend(valid, Lanes::zero(), w);
        pairs[2 * c] = spreadBytes(Lanes::bitAnd(w, Lanes::set(0xFFFF)));
        pairs[2 * c + 1] = spreadBytes(Lanes::shr(w, 16));
    }
    // The residues: sum of byte_k * (256^k mod b), two bytes per multiply-add.
    byteSum = Lanes::zero();
#pragma GCC unroll 9
    for (int p = 0; p < t.bytePairs; ++p)
        byteSum = Lanes::add(byteSum, Lanes::madd16(pairs[p], Lanes::set(0x10001)));
    const int count = static_cast<int>(t.residues.size());
    for (int j = 0; j < count; ++j) {
        const EncipherTables::Residue &r = t.residues[j];
        V x = Lanes::zero();
#pragma GCC unroll 9
        for (int p = 0; p < t.bytePairs; ++p)
            x = Lanes::add(x, Lanes::madd16(pairs[p], Lanes::set(r.bytePowers[p])));
        a[j] = smallRemainder(x, r.modulus, r.reciprocalUp);
    }
}

} // namespace
} // namespace quantum
