// Mode detection's counts of code units, two units to a lane (see
// lane_arithmetic.h for how the file is included).
#pragma once

#include "cipher/wide_kernels.h"

namespace quantum {
namespace {

// The sum of the 16-bit halves of every lane.
QUANTUM_LANES_TARGET inline qint64 halvesTotal(V v)
{
    alignas(64) std::int32_t lanes[Lanes::count];
    Lanes::store(lanes, Lanes::madd16(v, Lanes::set(0x10001)));
    qint64 total = 0;
    for (std::int32_t x : lanes)
        total += x;
    return total;
}

// One unit to each 16-bit half of a lane, counted by subtracting the
// all-ones results of the comparisons; the counts are added up before they
// could overflow. Units from U+8000 up compare as negative, below every range
// but the one they fall in: above U+00FF, which is counted as its opposite.
QUANTUM_LANES_TARGET void countUnits(const char16_t *units, qsizetype count, UnitCounts &counts)
{
    constexpr int step = 2 * Lanes::count;
    constexpr int stepsPerSum = 16384;
    qsizetype i = 0;
    while (i + step <= count) {
        V atMost255 = Lanes::zero(), digitRange = Lanes::zero(), hexDigits = Lanes::zero();
        const qsizetype first = i;
        for (int s = 0; s < stepsPerSum && i + step <= count; ++s, i += step) {
            const V u = Lanes::load(units + i);
            atMost255 = Lanes::sub16(atMost255, Lanes::eq16(Lanes::shr16(u, 8), Lanes::zero()));
            const V atLeast48 = Lanes::gt16(u, Lanes::set16(47));
            const V below71 = Lanes::gt16(Lanes::set16(71), u);
            digitRange = Lanes::sub16(digitRange, Lanes::bitAnd(atLeast48, below71));
            const V decimal = Lanes::bitAnd(atLeast48, Lanes::gt16(Lanes::set16(58), u));
            const V letter = Lanes::bitAnd(Lanes::gt16(u, Lanes::set16(64)), below71);
            hexDigits = Lanes::sub16(hexDigits, Lanes::bitOr(decimal, letter));
        }
        counts.above255 += (i - first) - halvesTotal(atMost255);
        counts.digitRange += halvesTotal(digitRange);
        counts.hexDigits += halvesTotal(hexDigits);
    }
    for (; i < count; ++i)
        counts.add(units[i]);
}

} // namespace
} // namespace quantum
