// Exact small arithmetic on vector lanes, written once for every instruction
// set: a file that includes it first names the lanes type `Lanes` (Lanes8 or
// Lanes16) and defines QUANTUM_LANES_TARGET as that type's target attribute.
// Every function here and in the kernel headers (*_lanes.h) lives in an
// unnamed namespace, so each instruction set's file has its own copy.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quantum {
namespace {

using V = Lanes::V;
using M = Lanes::M;

QUANTUM_LANES_TARGET inline V plus(V a, std::int32_t b)
{
    return Lanes::add(a, Lanes::set(b));
}

// x (below 2^16) in every 16-bit lane.
QUANTUM_LANES_TARGET inline V every16(std::int32_t x)
{
    return Lanes::set16(static_cast<std::int16_t>(x));
}

QUANTUM_LANES_TARGET inline V times(V a, std::int32_t b)
{
    return Lanes::mullo(a, Lanes::set(b));
}

// a*b for 0 <= a, b < 2^15: one multiply-add of 16-bit halves, half the cost
// of a 32-bit product.
QUANTUM_LANES_TARGET inline V shortTimes(V a, V b)
{
    return Lanes::madd16(a, b);
}

QUANTUM_LANES_TARGET inline V shortTimes(V a, std::int32_t b)
{
    return shortTimes(a, Lanes::set(b));
}

// x mod d for 0 <= x < 2^24: the float quotient is off by at most one either
// way there, and the two corrections make the remainder exact.
QUANTUM_LANES_TARGET inline V remainder(V x, std::int32_t d, float reciprocal)
{
    const V divisor = Lanes::set(d);
    const V q = Lanes::truncate(Lanes::fmul(Lanes::toFloat(x), Lanes::fset(reciprocal)));
    V r = Lanes::sub(x, Lanes::mullo(q, divisor));
    r = Lanes::addWhere(Lanes::gt(Lanes::zero(), r), r, divisor);
    return Lanes::subWhere(Lanes::gt(r, Lanes::set(d - 1)), r, divisor);
}

// 1/d raised by two units in the last place, for smallRemainder.
inline float reciprocalUp(int d)
{
    return std::nextafter(std::nextafter(1.0f / static_cast<float>(d), 2.0f), 2.0f);
}

// x mod d for 0 <= x < 2^20 and d below 256: with the reciprocal raised, the
// float quotient is exact there (the tests try every x and d), so no
// correction is needed.
QUANTUM_LANES_TARGET inline V smallRemainder(V x, std::int32_t d, float reciprocalUp)
{
    const V q = Lanes::truncate(Lanes::fmul(Lanes::toFloat(x), Lanes::fset(reciprocalUp)));
    return Lanes::sub(x, times(q, d));
}

// x mod d for 0 <= x < 2^27 and d from 11 to 255: the float quotient may be
// off by three there, so a first step leaves a value below 8d, which the
// exact remainder settles.
QUANTUM_LANES_TARGET inline V wideRemainder(V x, std::int32_t d, float reciprocal)
{
    const V q = Lanes::truncate(Lanes::fmul(Lanes::toFloat(x), Lanes::fset(reciprocal)));
    const V near = Lanes::add(Lanes::sub(x, Lanes::mullo(q, Lanes::set(d))), Lanes::set(4 * d));
    return remainder(near, d, reciprocal);
}

// A divisor from 2 to 2^15 for shortRemainder, with 2^(16+shift)/d rounded
// down, which stays below 2^16 as 2^shift is below d.
struct ShortDivisor {
    std::int16_t d;
    std::uint16_t multiplier;
    int shift;
};

constexpr ShortDivisor shortDivisor(int d)
{
    const int shift = std::bit_width(static_cast<unsigned>(d - 1)) - 1;
    return {static_cast<std::int16_t>(d), static_cast<std::uint16_t>((1u << (16 + shift)) / d),
            shift};
}

// x mod d in each 16-bit lane, x below 2^16: the quotient by the multiplier is
// exact or one short, and one subtraction, kept where it does not wrap, settles
// it.
QUANTUM_LANES_TARGET inline V shortRemainder(V x, ShortDivisor d)
{
    const V q = Lanes::shr16(Lanes::mulhi16(x, every16(d.multiplier)), d.shift);
    const V r = Lanes::sub16(x, Lanes::mullo16(q, every16(d.d)));
    return Lanes::min16(r, Lanes::sub16(r, every16(d.d)));
}

// Writes items of `blocks` blocks, block after block, `stride` code units
// apart: item k of block l is lane l of rows[k], a pair of code units, the
// first in the low half. The stride is twice the items, or one less where the
// last item's second unit is a filler, which the next block then covers.
// `room` code units from out may be written. A partial store costs several
// whole ones, so a block's items are stored as a whole vector wherever it fits
// in the room, the lanes past them overwritten later: by the next block, or,
// where a block has more items than a vector, by the next block's first
// vector of items, which is why the last vector of items goes first.
// take(rows[k]) is what is written of row k. Inlined: as a call of its own,
// which the compiler made it once it took a stride, Encrypt ran 2-3 % more
// instructions with AVX2.
struct SameRow {
    QUANTUM_LANES_TARGET V operator()(V row) const { return row; }
};
template <typename Take = SameRow>
[[gnu::always_inline]] QUANTUM_LANES_TARGET inline void
writePairs(const V *rows, int items, int stride, int blocks, char16_t *out, qsizetype room,
           Take take = {})
{
    V columns[Lanes::count];
    for (int first = (items - 1) / Lanes::count * Lanes::count; first >= 0; first -= Lanes::count) {
        const int n = items - first < Lanes::count ? items - first : Lanes::count;
        if (n <= 2 && stride == 2 * items) {
            // A row or two left over: cheaper one pair at a time.
            alignas(64) std::uint32_t pairs[2][Lanes::count];
            for (int k = 0; k < n; ++k)
                Lanes::store(pairs[k], take(rows[first + k]));
            for (int l = 0; l < blocks; ++l)
                for (int k = 0; k < n; ++k)
                    std::memcpy(out + 2 * (l * items + first + k), &pairs[k][l],
                                4); // little-endian
            continue;
        }
#pragma GCC unroll 16
        for (int k = 0; k < Lanes::count; ++k)
            columns[k] = k < n ? take(rows[first + k]) : Lanes::zero();
        Lanes::transpose(columns);
#pragma GCC unroll 16
        for (int l = 0; l < blocks; ++l) {
            const qsizetype at = qsizetype(l) * stride + 2 * first;
            if (at + 2 * Lanes::count <= room) {
                Lanes::store(out + at, columns[l]);
            } else {
                // The last block: only what is in the room, a filler left out.
                const int whole = static_cast<int>(std::min<qsizetype>(n, (room - at) / 2));
                Lanes::storeFirst(out + at, columns[l], whole);
                if (whole < n && at + 2 * whole < room) {
                    alignas(64) std::uint32_t lanes[Lanes::count];
                    Lanes::store(lanes, columns[l]);
                    out[at + 2 * whole] = static_cast<char16_t>(lanes[whole]);
                }
            }
        }
    }
}

} // namespace
} // namespace quantum
