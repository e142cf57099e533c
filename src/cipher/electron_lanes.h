// Electron's digits, a vector of blocks at a time (see lane_arithmetic.h for
// how the file is included): one lane per block, so the running sums of the
// noise are vector sums too, and no table is read but the 64 digits.
#pragma once

#include "cipher/block_residues_lanes.h"
#include "cipher/electron_noise.h"
#include "cipher/noise_clock.h"

#include <algorithm>

namespace quantum {
namespace {

// v = a + shift + b*ek of one residue in every block, ek as the scalar
// path draws it: with tk = the block's start + the residues so far,
// r = (tk + w*a) mod 213, ek = (r*(b + w) + a*(b + 1) + b + n + late)
// mod 31, and where v would reach 4096, ek less the number of values that keep
// v below it, which takes b*choices off v.
QUANTUM_LANES_TARGET inline V noisyElectron(const EncipherTables::Residue &r, V a, V tk, V late,
                                            float up213, float up31)
{
    // Every factor here is below 2^15, every sum below 2^16.
    const V modulus = Lanes::set(r.modulus);
    const V rest = smallRemainder(Lanes::add(tk, shortTimes(a, r.weight213)), 213, up213);
    const V e =
        Lanes::add(Lanes::add(shortTimes(rest, r.weight31), shortTimes(a, r.modulusPlusOne)),
                   plus(late, r.constant));
    const V ek = smallRemainder(e, 31, up31);
    const V v = Lanes::add(plus(a, r.shift), shortTimes(modulus, ek));
    const V span = Lanes::set(r.roomSpan);
    const V bChoices = Lanes::subWhere(Lanes::gt(a, Lanes::set(r.roomRest)), span, modulus);
    return Lanes::subWhere(Lanes::gt(v, Lanes::set(4095)), v, bChoices);
}

template <bool Noise>
QUANTUM_LANES_TARGET void drawElectronBlocks(const EncipherTables &t, const BlockSource &source,
                                             qsizetype blocks, RunningSums &sums, NoiseClock &clock,
                                             ClockShare &share, char16_t *out)
{
    const int count = static_cast<int>(t.residues.size());
    const float up213 = reciprocalUp(213), up31 = reciprocalUp(31);
    V a[EncipherTables::maxResidues];
    V pairs[EncipherTables::maxResidues];

    for (qsizetype first = 0; first < blocks; first += Lanes::count) {
        const int n = static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first));
        V byteSum;
        groupResidues(t, source, first, n, a, byteSum);
        V residueSum = Lanes::zero();
        for (int j = 0; j < count; ++j)
            residueSum = Lanes::add(residueSum, a[j]);

        // The running values each block starts from: t counts its own bytes,
        // the residue sum the residues of the blocks before it.
        const V bytesSoFar = Lanes::runningSums(byteSum);
        const V residuesSoFar = Lanes::runningSums(residueSum);
        V tk = Lanes::zero(), late = Lanes::zero();
        if constexpr (Noise) {
            // Each sum here is below 2^20.
            const V t213 =
                smallRemainder(plus(bytesSoFar, static_cast<std::int32_t>(sums.t213)), 213, up213);
            const V t31 =
                smallRemainder(plus(bytesSoFar, static_cast<std::int32_t>(sums.t31)), 31, up31);
            const V residues213 = smallRemainder(plus(Lanes::sub(residuesSoFar, residueSum),
                                                      static_cast<std::int32_t>(sums.residues213)),
                                                 213, up213);
            tk = smallRemainder(Lanes::add(plus(times(t213, t.offset213), 7), residues213), 213,
                                up213);
            const auto clockShare = static_cast<std::int32_t>(share.of(clock.now(n)));
            late = smallRemainder(plus(Lanes::add(t31, t31), clockShare), 31, up31);
        }
        sums.addToT(Lanes::lastLane(bytesSoFar));
        sums.addToResidues(Lanes::lastLane(residuesSoFar));

        for (int j = 0; j < count; ++j) {
            const EncipherTables::Residue &r = t.residues[j];
            V v;
            if constexpr (Noise) {
                tk = Lanes::add(tk, a[j]);
                v = noisyElectron(r, a[j], tk, late, up213, up31);
            } else {
                v = plus(a[j], r.shift);
            }
            // Low digit in the first byte, high digit in the third: each
            // lane is the pair of code units.
            const V indices =
                Lanes::bitOr(Lanes::bitAnd(v, Lanes::set(63)), Lanes::shl(Lanes::shr(v, 6), 16));
            pairs[j] = Lanes::bitAnd(Lanes::base64Digits(indices), Lanes::set(0x00FF00FF));
        }
        writePairs(pairs, count, n, out + 2 * count * first, 2 * count * (blocks - first));
    }
}

QUANTUM_LANES_TARGET void advanceElectron(const EncipherTables &t, const BlockSource &source,
                                          qsizetype blocks, RunningSums &sums)
{
    const int count = static_cast<int>(t.residues.size());
    V a[EncipherTables::maxResidues];
    for (qsizetype first = 0; first < blocks; first += Lanes::count) {
        const int n = static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first));
        V byteSum;
        groupResidues(t, source, first, n, a, byteSum);
        V residueSum = Lanes::zero();
        for (int j = 0; j < count; ++j)
            residueSum = Lanes::add(residueSum, a[j]);
        sums.addToT(Lanes::lastLane(Lanes::runningSums(byteSum)));
        sums.addToResidues(Lanes::lastLane(Lanes::runningSums(residueSum)));
    }
}

QUANTUM_LANES_TARGET void drawElectron(const EncipherTables &t, const BlockSource &source,
                                       qsizetype blocks, bool noise, RunningSums &sums,
                                       NoiseClock &clock, ClockShare &share, char16_t *out)
{
    if (noise)
        drawElectronBlocks<true>(t, source, blocks, sums, clock, share, out);
    else
        drawElectronBlocks<false>(t, source, blocks, sums, clock, share, out);
}

} // namespace
} // namespace quantum
