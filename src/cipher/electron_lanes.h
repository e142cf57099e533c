// Electron's digits, a vector of blocks at a time (see lane_arithmetic.h for
// how the file is included): one lane per block, so the running sums of the
// noise are vector sums too, and no table is read but the 64 digits. The
// noise of each residue is worked in 16-bit lanes where two vectors of blocks
// are at hand.
#pragma once

#include "cipher/block_residues_lanes.h"
#include "cipher/electron_noise.h"
#include "cipher/item_writing_lanes.h"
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
    // Every factor here is below 2^15, every sum below 2^20.
    const V modulus = Lanes::set(r.modulus);
    const V rest = smallRemainder(Lanes::add(tk, shortTimes(a, r.weight213)), 213, up213);
    const V e =
        Lanes::add(Lanes::add(shortTimes(rest, r.weight31), shortTimes(a, r.modulusPlusOne)),
                   plus(late, r.constant));
    const V ek = smallRemainder(e, 31, up31);
    const V v = Lanes::add(plus(a, r.shift), shortTimes(modulus, ek));
    if (!r.electronBounded)
        return v;
    const V span = Lanes::set(r.roomSpan);
    const V bChoices = Lanes::subWhere(Lanes::gt(a, Lanes::set(r.roomRest)), span, modulus);
    return Lanes::subWhere(Lanes::gt(v, Lanes::set(4095)), v, bChoices);
}

// The same in 16-bit lanes, which hold the blocks of two groups, with tk
// the same modulo 213. With a (below 317) taken mod 213 first, every value
// stays below 2^16, tk + w*a the largest.
QUANTUM_LANES_TARGET inline V noisyElectronPairs(const EncipherTables::Residue &r, V a, V &tk,
                                                 V late)
{
    static_assert(212 + EncipherTables::maxResidues * 212 + 212 * 212 < 1 << 16);
    constexpr ShortDivisor by213 = shortDivisor(213), by31 = shortDivisor(31);
    const auto &h = r.halves;
    const V a213 = Lanes::min16(a, Lanes::sub16(a, every16(213)));
    tk = Lanes::add16(tk, a213);
    const V rest =
        shortRemainder(Lanes::add16(tk, Lanes::mullo16(a213, Lanes::set(h.weight213))), by213);
    const V e = Lanes::add16(Lanes::add16(Lanes::mullo16(rest, Lanes::set(h.weight31)),
                                          Lanes::mullo16(a, Lanes::set(h.modulusPlusOne))),
                             Lanes::add16(late, Lanes::set(h.constant)));
    const V ek = shortRemainder(e, by31);
    const V modulus = Lanes::set(h.modulus);
    const V v = Lanes::add16(Lanes::add16(a, Lanes::set(h.shift)), Lanes::mullo16(modulus, ek));
    if (!r.electronBounded)
        return v;
    const V beyond = Lanes::gt16(a, Lanes::set(h.roomRest));
    const V bChoices = Lanes::sub16(Lanes::set(h.roomSpan), Lanes::bitAnd(beyond, modulus));
    return Lanes::sub16(v, Lanes::bitAnd(Lanes::gt16(v, every16(4095)), bChoices));
}

// The running values each block of a group starts from: tk mod 213 and the
// late share of ek.
struct BlockStarts {
    V tk, late;
};

// Takes the residues of blocks first .. first+n-1 into a, carries the
// running sums past them, reads the clock and gives the blocks' starts.
QUANTUM_LANES_TARGET inline BlockStarts takeGroup(const EncipherTables &t,
                                                  const BlockSource &source, qsizetype first, int n,
                                                  V *a, RunningSums &sums, NoiseClock &clock,
                                                  ClockShare &share)
{
    const int count = static_cast<int>(t.residues.size());
    V byteSum;
    groupResidues(t, source, first, n, a, byteSum);
    V residueSum = Lanes::zero();
    for (int j = 0; j < count; ++j)
        residueSum = Lanes::add(residueSum, a[j]);

    // t counts each block's own bytes, the residue sum the residues of the
    // blocks before it. Each sum here is below 2^20.
    const V bytesSoFar = Lanes::runningSums(byteSum);
    const V residuesSoFar = Lanes::runningSums(residueSum);
    static const float up213 = reciprocalUp(213), up31 = reciprocalUp(31);
    const V t213 =
        smallRemainder(plus(bytesSoFar, static_cast<std::int32_t>(sums.t213)), 213, up213);
    const V t31 = smallRemainder(plus(bytesSoFar, static_cast<std::int32_t>(sums.t31)), 31, up31);
    const V residues213 = smallRemainder(
        plus(Lanes::sub(residuesSoFar, residueSum), static_cast<std::int32_t>(sums.residues213)),
        213, up213);
    BlockStarts starts;
    starts.tk =
        smallRemainder(Lanes::add(plus(times(t213, t.offset213), 7), residues213), 213, up213);
    const auto clockShare = static_cast<std::int32_t>(share.of(clock.now(n)));
    starts.late = smallRemainder(plus(Lanes::add(t31, t31), clockShare), 31, up31);
    sums.addToT(Lanes::lastLane(bytesSoFar));
    sums.addToResidues(Lanes::lastLane(residuesSoFar));
    return starts;
}

// The masked bytes and the residues of a line's blocks, summed lane by lane:
// without the noise no block needs the sums before it, so they are carried
// once a line (a line's sums stay far below 2^32).
struct LineSums {
    QUANTUM_LANES_TARGET LineSums() : bytes(Lanes::zero()), residues(Lanes::zero()) {}

    QUANTUM_LANES_TARGET void carry(RunningSums &sums) const
    {
        sums.addToT(Lanes::total(bytes));
        sums.addToResidues(Lanes::total(residues));
    }

    V bytes, residues;
};

// Takes the residues of blocks first .. first+n-1 into a and adds them and
// the blocks' bytes to the line's sums.
QUANTUM_LANES_TARGET inline void takePlainGroup(const EncipherTables &t, const BlockSource &source,
                                                qsizetype first, int n, V *a, LineSums &line)
{
    V byteSum;
    groupResidues(t, source, first, n, a, byteSum);
    line.bytes = Lanes::add(line.bytes, byteSum);
    for (int j = 0; j < static_cast<int>(t.residues.size()); ++j)
        line.residues = Lanes::add(line.residues, a[j]);
}

// Low digit in the first byte, high digit in the third, of a value below
// 4096 in each 32-bit lane (ItemLayout::digitUnits).
QUANTUM_LANES_TARGET inline V digitPair(V v)
{
    return Lanes::base64Digits(
        Lanes::bitOr(Lanes::bitAnd(v, Lanes::set(63)), Lanes::shl(Lanes::shr(v, 6), 16)));
}

// Output: a line's first unit (char16_t *) or a run's RunOutput.
template <typename Output>
QUANTUM_LANES_TARGET void drawPlainElectron(const EncipherTables &t, const BlockSource &source,
                                            RunningSums &sums, Output out)
{
    const qsizetype blocks = source.blocks();
    const int count = static_cast<int>(t.residues.size());
    V a[EncipherTables::maxResidues];
    V pairs[EncipherTables::maxResidues];
    LineSums line;
    for (qsizetype first = 0; first < blocks; first += Lanes::count) {
        const int n = static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first));
        takePlainGroup(t, source, first, n, a, line);
        for (int j = 0; j < count; ++j)
            pairs[j] = digitPair(plus(a[j], t.residues[j].shift));
        placeDigitPairs(t, pairs, ItemLayout::digitUnits, count, first, n, blocks, out);
    }
    line.carry(sums);
}

// Two groups of blocks at a time, whose noise is worked in 16-bit lanes; a
// last group alone (all of a short line's blocks, often) in 32-bit lanes,
// which then do half the work.
template <typename Output>
QUANTUM_LANES_TARGET void drawNoisyElectron(const EncipherTables &t, const BlockSource &source,
                                            RunningSums &sums, NoiseClock &clock, ClockShare &share,
                                            Output out)
{
    const qsizetype blocks = source.blocks();
    const int count = static_cast<int>(t.residues.size());
    V a[2][EncipherTables::maxResidues];
    V pairs[EncipherTables::maxResidues];
    qsizetype first = 0;
    for (; blocks - first > Lanes::count; first += 2 * Lanes::count) {
        const int n =
            static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first - Lanes::count));
        const BlockStarts starts =
            takeGroup(t, source, first, Lanes::count, a[0], sums, clock, share);
        const BlockStarts next =
            takeGroup(t, source, first + Lanes::count, n, a[1], sums, clock, share);
        V tk = Lanes::narrow(starts.tk, next.tk);
        const V late = Lanes::narrow(starts.late, next.late);
        for (int j = 0; j < count; ++j) {
            const V v =
                noisyElectronPairs(t.residues[j], Lanes::narrow(a[0][j], a[1][j]), tk, late);
            // Low digit in the first byte of each 16-bit lane, high digit in the second.
            pairs[j] = Lanes::base64Digits(
                Lanes::bitOr(Lanes::bitAnd(v, every16(63)), Lanes::shl16(Lanes::shr16(v, 6), 8)));
        }
        placeNarrowedPairs(t, pairs, count, first, n, blocks, out);
    }
    if (first < blocks) {
        static const float up213 = reciprocalUp(213), up31 = reciprocalUp(31);
        const int n = static_cast<int>(blocks - first);
        BlockStarts starts = takeGroup(t, source, first, n, a[0], sums, clock, share);
        for (int j = 0; j < count; ++j) {
            starts.tk = Lanes::add(starts.tk, a[0][j]);
            pairs[j] = digitPair(
                noisyElectron(t.residues[j], a[0][j], starts.tk, starts.late, up213, up31));
        }
        placeDigitPairs(t, pairs, ItemLayout::digitUnits, count, first, n, blocks, out);
    }
}

QUANTUM_LANES_TARGET void advanceElectron(const EncipherTables &t, const BlockSource &source,
                                          RunningSums &sums)
{
    const qsizetype blocks = source.blocks();
    V a[EncipherTables::maxResidues];
    LineSums line;
    for (qsizetype first = 0; first < blocks; first += Lanes::count)
        takePlainGroup(t, source, first,
                       static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first)), a,
                       line);
    line.carry(sums);
}

QUANTUM_LANES_TARGET void drawElectron(const EncipherTables &t, const BlockSource &source,
                                       bool noise, RunningSums &sums, NoiseClock &clock,
                                       ClockShare &share, const RunOutput &out)
{
    if (out.oneLine() && noise)
        drawNoisyElectron(t, source, sums, clock, share, out.first());
    else if (out.oneLine())
        drawPlainElectron(t, source, sums, out.first());
    else if (noise)
        drawNoisyElectron(t, source, sums, clock, share, out);
    else
        drawPlainElectron(t, source, sums, out);
}

} // namespace
} // namespace quantum
