// Mode detection's counts of code units, two units to a lane (see
// lane_arithmetic.h for how the file is included).
#pragma once

#include "cipher/ciphertext_form.h"
#include "cipher/wide_kernels.h"

#include <algorithm>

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
// all-ones results of the comparisons. The counts go on from line to line
// and are added up before they could overflow: a text of short lines spent
// most of its time adding them up after each line. Units from U+8000 up
// compare as negative, below every range but the one they fall in: above
// U+00FF, which is counted as its opposite.
QUANTUM_LANES_TARGET void countLines(const QString *lines, qsizetype count, UnitCounts &counts)
{
    constexpr int step = 2 * Lanes::count;
    constexpr int stepsPerSum = 16384;
    V atMost255 = Lanes::zero(), digitRange = Lanes::zero(), hexDigits = Lanes::zero();
    int steps = 0;
    qint64 units = 0;   // counted in the vectors, with the fillers
    qint64 fillers = 0; // '0's after a line's last units
    const auto addUp = [&]() QUANTUM_LANES_TARGET {
        counts.above255 += units - halvesTotal(atMost255);
        counts.digitRange += halvesTotal(digitRange) - fillers;
        counts.hexDigits += halvesTotal(hexDigits) - fillers;
        atMost255 = digitRange = hexDigits = Lanes::zero();
        steps = 0;
        units = fillers = 0;
    };
    // Counts a vector of units; returns where they are outside 48..70.
    const auto countStep = [&](V u) QUANTUM_LANES_TARGET {
        atMost255 = Lanes::sub16(atMost255, Lanes::eq16(Lanes::shr16(u, 8), Lanes::zero()));
        const V atLeast48 = Lanes::gt16(u, Lanes::set16(47));
        const V below71 = Lanes::gt16(Lanes::set16(71), u);
        const V inRange = Lanes::bitAnd(atLeast48, below71);
        digitRange = Lanes::sub16(digitRange, inRange);
        const V decimal = Lanes::bitAnd(atLeast48, Lanes::gt16(Lanes::set16(58), u));
        const V letter = Lanes::bitAnd(Lanes::gt16(u, Lanes::set16(64)), below71);
        hexDigits = Lanes::sub16(hexDigits, Lanes::bitOr(decimal, letter));
        units += step;
        if (++steps == stepsPerSum)
            addUp();
        return Lanes::bitXor(inRange, Lanes::set(-1));
    };
    // A line's last units, after them '0's, which count as a digit that is
    // taken off again.
    alignas(64) char16_t last[step];
    for (qsizetype l = 0; l < count; ++l) {
        const QStringView line = withoutSurroundingBlanks(lines[l]);
        const auto *from = reinterpret_cast<const char16_t *>(line.data());
        const qsizetype h = line.size();
        V outside = Lanes::zero();
        qsizetype i = 0;
        for (; i + step <= h; i += step)
            outside = Lanes::bitOr(outside, countStep(Lanes::load(from + i)));
        if (i < h) {
            std::fill(std::begin(last), std::end(last), u'0');
            std::copy(from + i, from + h, last);
            fillers += step - (h - i);
            outside = Lanes::bitOr(outside, countStep(Lanes::load(last)));
        }
        counts.all += h;
        counts.digitLine |= h > 0 && Lanes::bits(Lanes::anyBits(outside, outside)) == 0;
    }
    addUp();
}

} // namespace
} // namespace quantum
