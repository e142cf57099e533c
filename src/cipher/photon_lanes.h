// Photon's digits, a vector of blocks at a time (see lane_arithmetic.h for
// how the file is included), drawn as photon.cpp's PhotonNoise draws them.
#pragma once

#include "cipher/block_residues_lanes.h"
#include "cipher/item_writing_lanes.h"
#include "cipher/noise_clock.h"
#include "cipher/photon_clock.h"

#include <algorithm>

namespace quantum {
namespace {

template <bool Noise>
QUANTUM_LANES_TARGET void drawPhotonBlocks(const EncipherTables &t, const BlockSource &source,
                                           qsizetype blocks, std::uint64_t &byteSum,
                                           NoiseClock &clock, char16_t *out)
{
    const int count = static_cast<int>(t.residues.size());
    const auto hex = Lanes::table16(t.hex.data());
    const float up71 = reciprocalUp(71), up5 = reciprocalUp(5);
    V a[EncipherTables::maxResidues];
    V pairs[EncipherTables::maxResidues];

    for (qsizetype first = 0; first < blocks; first += Lanes::count) {
        const int n = static_cast<int>(std::min<qsizetype>(Lanes::count, blocks - first));
        const M valid = Lanes::firstLanes(n);
        V blockSum;
        groupResidues(t, source, first, n, a, blockSum);
        // Every byte adds its value and one to the running sum.
        const V sumsSoFar = Lanes::runningSums(
            Lanes::add(blockSum, Lanes::blend(valid, Lanes::zero(), Lanes::set(t.length))));
        V base = Lanes::zero(), xint11 = Lanes::zero();
        if constexpr (Noise) {
            const PhotonClock share = photonClock(clock.now(n));
            base = smallRemainder(
                plus(sumsSoFar, static_cast<std::int32_t>(share.base + byteSum % 71)), 71, up71);
            xint11 = Lanes::set(static_cast<std::int32_t>(share.xint11));
        }
        byteSum += Lanes::lastLane(sumsSoFar);

        for (int j = 0; j < count; ++j) {
            const EncipherTables::Residue &r = t.residues[j];
            V v = a[j];
            if constexpr (Noise) {
                // ek = (b*j + 3j + a + b + a*b + eda + tk) mod 5 with
                // eda + tk = xint mod 11 + a + 2((base + 3a) mod 71).
                const V y = smallRemainder(Lanes::add(base, times(v, 3)), 71, up71);
                const V rest = plus(shortTimes(v, r.modulus + 2), r.photonConstant);
                V ek =
                    smallRemainder(Lanes::add(Lanes::add(rest, xint11), Lanes::add(y, y)), 5, up5);
                if (r.photonBounded) {
                    // Where ek is not below the count c of values that keep
                    // a + b*ek below 256, max(1, (256 - a) div b), a mod c.
                    const V count = Lanes::maximum(
                        Lanes::truncate(Lanes::fmul(Lanes::toFloat(Lanes::sub(Lanes::set(256), v)),
                                                    Lanes::fset(r.reciprocalUp))),
                        Lanes::set(1));
                    const V quotient =
                        Lanes::truncate(Lanes::fdiv(Lanes::toFloat(v), Lanes::toFloat(count)));
                    const V fallback = Lanes::sub(v, Lanes::mullo(quotient, count));
                    ek = Lanes::blend(Lanes::gt(count, ek), fallback, ek);
                }
                v = Lanes::add(v, shortTimes(ek, r.modulus));
            }
            // The high digit first.
            const V indices =
                Lanes::bitOr(Lanes::shr(v, 4), Lanes::shl(Lanes::bitAnd(v, Lanes::set(15)), 16));
            pairs[j] = Lanes::bitAnd(Lanes::lookup(hex, indices), Lanes::set(0x00FF00FF));
        }
        writeDigitPairs(t, pairs, ItemLayout::digitUnits, count, n, out + 2 * count * first,
                        2 * count * (blocks - first));
    }
}

QUANTUM_LANES_TARGET void drawPhoton(const EncipherTables &t, const BlockSource &source,
                                     qsizetype blocks, bool noise, std::uint64_t &byteSum,
                                     NoiseClock &clock, char16_t *out)
{
    if (noise)
        drawPhotonBlocks<true>(t, source, blocks, byteSum, clock, out);
    else
        drawPhotonBlocks<false>(t, source, blocks, byteSum, clock, out);
}

} // namespace
} // namespace quantum
