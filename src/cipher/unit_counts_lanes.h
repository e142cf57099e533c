// Mode detection's counts of code units, two units to a lane (see
// lane_arithmetic.h for how the file is included).
#pragma once

#include "cipher/wide_kernels.h"

namespace quantum {
namespace {

// Counts in lanes; each lane grows by at most two per step.
struct LaneCounts {
    V above255, digitRange, hexDigits;
};

QUANTUM_LANES_TARGET inline void countLane(V u, LaneCounts &c)
{
    const V one = Lanes::set(1);
    const M atLeast48 = Lanes::gt(u, Lanes::set(47));
    const M below71 = Lanes::gt(Lanes::set(71), u);
    c.above255 = Lanes::addWhere(Lanes::gt(u, Lanes::set(255)), c.above255, one);
    c.digitRange = Lanes::addWhere(Lanes::both(atLeast48, below71), c.digitRange, one);
    const M decimal = Lanes::both(atLeast48, Lanes::gt(Lanes::set(58), u));
    const M letter = Lanes::both(Lanes::gt(u, Lanes::set(64)), below71);
    c.hexDigits = Lanes::addWhere(Lanes::either(decimal, letter), c.hexDigits, one);
}

QUANTUM_LANES_TARGET inline qint64 laneTotal(V v)
{
    alignas(64) std::int32_t lanes[Lanes::count];
    Lanes::store(lanes, v);
    qint64 total = 0;
    for (std::int32_t x : lanes)
        total += x;
    return total;
}

QUANTUM_LANES_TARGET void countUnits(const char16_t *units, qsizetype count, UnitCounts &counts)
{
    constexpr int step = 2 * Lanes::count;
    LaneCounts c{Lanes::zero(), Lanes::zero(), Lanes::zero()};
    qsizetype i = 0;
    for (; i + step <= count; i += step) {
        const V pairs = Lanes::load(units + i);
        countLane(Lanes::bitAnd(pairs, Lanes::set(0xFFFF)), c);
        countLane(Lanes::shr(pairs, 16), c);
    }
    counts.above255 += laneTotal(c.above255);
    counts.digitRange += laneTotal(c.digitRange);
    counts.hexDigits += laneTotal(c.hexDigits);
    for (; i < count; ++i)
        counts.add(units[i]);
}

} // namespace
} // namespace quantum
