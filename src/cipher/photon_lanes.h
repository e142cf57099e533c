// Photon's digits, a vector of blocks at a time (see lane_arithmetic.h for
// how the file is included), drawn as photon.cpp's PhotonNoise draws them.
// The noise of each residue is worked in 16-bit lanes where two vectors of
// blocks are at hand.
#pragma once

#include "cipher/block_residues_lanes.h"
#include "cipher/item_writing_lanes.h"
#include "cipher/noise_clock.h"
#include "cipher/photon_clock.h"

#include <algorithm>

namespace quantum {
namespace {

// What each block of a group starts its noise from: (xint + 1460 + t +
// date) mod 71 with t the running byte sum before it, and xint mod 11.
struct PhotonStarts {
    V base, xint11;
};

// What each byte adds to the running sum: its value and one. Lanes from n
// on add nothing.
QUANTUM_LANES_TARGET inline V photonByteSums(const EncipherTables &t, V blockSum, int n)
{
    return Lanes::add(blockSum,
                      Lanes::blend(Lanes::firstLanes(n), Lanes::zero(), Lanes::set(t.length)));
}

// Takes the residues of blocks first .. first+n-1 into a, moves the byte sum
// past them, reads the clock and gives the blocks' starts.
QUANTUM_LANES_TARGET inline PhotonStarts takePhotonGroup(const EncipherTables &t,
                                                         const BlockSource &source, qsizetype first,
                                                         int n, V *a, std::uint64_t &byteSum,
                                                         NoiseClock &clock, float up71)
{
    V blockSum;
    groupResidues(t, source, first, n, a, blockSum);
    const V sumsSoFar = Lanes::runningSums(photonByteSums(t, blockSum, n));
    const PhotonClock share = photonClock(clock.now(n));
    PhotonStarts starts;
    starts.base = smallRemainder(
        plus(sumsSoFar, static_cast<std::int32_t>(share.base + byteSum % 71)), 71, up71);
    starts.xint11 = Lanes::set(static_cast<std::int32_t>(share.xint11));
    byteSum += Lanes::lastLane(sumsSoFar);
    return starts;
}

// v = a + b*ek of one residue in every block: ek = (b*j + 3j + a + b + a*b +
// eda + tk) mod 5 with eda + tk = xint mod 11 + a + 2((base + 3a) mod 71),
// and where ek is not below the count c of values that keep a + b*ek below
// 256, max(1, (256 - a) div b), a mod c.
QUANTUM_LANES_TARGET inline V noisyPhoton(const EncipherTables::Residue &r, V a, PhotonStarts s,
                                          float up71, float up5)
{
    const V y = smallRemainder(Lanes::add(s.base, times(a, 3)), 71, up71);
    const V rest = plus(shortTimes(a, r.modulus + 2), r.photonConstant);
    V ek = smallRemainder(Lanes::add(Lanes::add(rest, s.xint11), Lanes::add(y, y)), 5, up5);
    if (r.photonBounded) {
        const V count = Lanes::maximum(
            Lanes::truncate(Lanes::fmul(Lanes::toFloat(Lanes::sub(Lanes::set(256), a)),
                                        Lanes::fset(r.reciprocalUp))),
            Lanes::set(1));
        const V quotient = Lanes::truncate(Lanes::fdiv(Lanes::toFloat(a), Lanes::toFloat(count)));
        const V fallback = Lanes::sub(a, Lanes::mullo(quotient, count));
        ek = Lanes::blend(Lanes::gt(count, ek), fallback, ek);
    }
    return Lanes::add(a, shortTimes(ek, r.modulus));
}

// The same in 16-bit lanes, which hold the blocks of two groups: every part
// of ek taken mod 5 first, every value stays below 2^11.
QUANTUM_LANES_TARGET inline V noisyPhotonPairs(const EncipherTables::Residue &r, V a,
                                               PhotonStarts s)
{
    static_assert(70 + 3 * 255 < 1 << 15 && 255 * 4 + 4 + 10 + 2 * 70 < 1 << 15);
    constexpr ShortDivisor by71 = shortDivisor(71), by5 = shortDivisor(5), by3 = shortDivisor(3);
    const V y = shortRemainder(Lanes::add16(s.base, Lanes::mullo16(a, every16(3))), by71);
    const V e = Lanes::add16(
        Lanes::add16(Lanes::mullo16(a, Lanes::set(r.photonFactor5)), Lanes::set(r.photonConstant5)),
        Lanes::add16(s.xint11, Lanes::add16(y, y)));
    V ek = shortRemainder(e, by5);
    if (r.photonBounded) {
        // The count, where it is below five (where it is not, no ek reaches
        // it): the m from 1 to 5 with m*b <= 256 - a, at least one.
        const V room = Lanes::sub16(every16(256), a);
        V minusCount = Lanes::zero();
        for (int m = 1; m <= r.photonMostCount; ++m)
            minusCount = Lanes::add16(minusCount, Lanes::gt16(room, every16(m * r.modulus - 1)));
        const V count = Lanes::sub16(Lanes::zero(), minusCount);
        const V countLess1 = Lanes::min16(count, Lanes::sub16(count, every16(1)));
        // a mod c: a mod 3 for three, a & (c - 1) for one, two and four.
        const V three = Lanes::eq16(countLess1, every16(2));
        const V low = Lanes::bitAnd(a, countLess1);
        const V fallback =
            Lanes::bitXor(low, Lanes::bitAnd(three, Lanes::bitXor(low, shortRemainder(a, by3))));
        const V fall = Lanes::gt16(ek, countLess1);
        ek = Lanes::bitXor(ek, Lanes::bitAnd(fall, Lanes::bitXor(ek, fallback)));
    }
    return Lanes::add16(a, Lanes::mullo16(ek, every16(r.modulus)));
}

// The two hexadecimal digits of each v below 256, the high one first, in the
// first and third bytes of each 32-bit lane (ItemLayout::digitUnits).
QUANTUM_LANES_TARGET inline V hexUnits(const Lanes::Table16 &hex, V v)
{
    return Lanes::lookup(
        hex, Lanes::bitOr(Lanes::shr(v, 4), Lanes::shl(Lanes::bitAnd(v, Lanes::set(15)), 16)));
}

// The same in the two bytes of each 16-bit lane.
QUANTUM_LANES_TARGET inline V hexBytes(const Lanes::Table16 &hex, V v)
{
    return Lanes::lookup(
        hex, Lanes::bitOr(Lanes::shr16(v, 4), Lanes::shl16(Lanes::bitAnd(v, every16(15)), 8)));
}

// Output: a line's first unit (char16_t *) or a run's RunOutput.
template <bool Noise, typename Output>
QUANTUM_LANES_TARGET void drawPhotonGroups(const EncipherTables &t, const BlockSource &source,
                                           std::uint64_t &byteSum, NoiseClock &clock, Output out)
{
    const qsizetype blocks = source.blocks();
    const int count = static_cast<int>(t.residues.size());
    const auto hex = Lanes::table16(t.hex.data());
    const float up71 = reciprocalUp(71), up5 = reciprocalUp(5);
    V a[2][EncipherTables::maxResidues];
    V pairs[EncipherTables::maxResidues];
    qsizetype first = 0;
    // Two groups at a time, whose noise is worked in 16-bit lanes.
    for (; Noise && blocks - first > Lanes::count; first += 2 * Lanes::count) {
        const int n =
            static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first - Lanes::count));
        const PhotonStarts starts =
            takePhotonGroup(t, source, first, Lanes::count, a[0], byteSum, clock, up71);
        const PhotonStarts next =
            takePhotonGroup(t, source, first + Lanes::count, n, a[1], byteSum, clock, up71);
        const PhotonStarts both{Lanes::narrow(starts.base, next.base),
                                Lanes::narrow(starts.xint11, next.xint11)};
        for (int j = 0; j < count; ++j)
            pairs[j] = hexBytes(
                hex, noisyPhotonPairs(t.residues[j], Lanes::narrow(a[0][j], a[1][j]), both));
        placeNarrowedPairs(t, pairs, count, first, n, blocks, out);
    }
    // A group at a time in 32-bit lanes: without the noise, or one group left.
    // Without the noise no block needs the sum before it, so the line's is
    // kept lane by lane and added once (it stays far below 2^32).
    V lineSum = Lanes::zero();
    for (; first < blocks; first += Lanes::count) {
        const int n = static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first));
        PhotonStarts starts{};
        if constexpr (Noise) {
            starts = takePhotonGroup(t, source, first, n, a[0], byteSum, clock, up71);
        } else {
            V blockSum;
            groupResidues(t, source, first, n, a[0], blockSum);
            lineSum = Lanes::add(lineSum, photonByteSums(t, blockSum, n));
        }
        for (int j = 0; j < count; ++j) {
            const V v = Noise ? noisyPhoton(t.residues[j], a[0][j], starts, up71, up5) : a[0][j];
            pairs[j] = hexUnits(hex, v);
        }
        placeDigitPairs(t, pairs, ItemLayout::digitUnits, count, first, n, blocks, out);
    }
    byteSum += Lanes::total(lineSum);
}

QUANTUM_LANES_TARGET void drawPhoton(const EncipherTables &t, const BlockSource &source, bool noise,
                                     std::uint64_t &byteSum, NoiseClock &clock,
                                     const RunOutput &out)
{
    if (out.oneLine() && noise)
        drawPhotonGroups<true>(t, source, byteSum, clock, out.first());
    else if (out.oneLine())
        drawPhotonGroups<false>(t, source, byteSum, clock, out.first());
    else if (noise)
        drawPhotonGroups<true>(t, source, byteSum, clock, out);
    else
        drawPhotonGroups<false>(t, source, byteSum, clock, out);
}

} // namespace
} // namespace quantum
