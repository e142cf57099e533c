// The body of firstWrongRemainder for one instruction set: included after
// naming Lanes and QUANTUM_LANES_TARGET, as the library's kernel files do.
#include "cipher/lane_arithmetic.h"
#include "lane_remainders.h"

namespace quantum {
namespace {

QUANTUM_LANES_TARGET qint64 firstWrongRemainder(int d, qint64 from, qint64 to, RemainderKind kind)
{
    const float reciprocal = 1.0f / static_cast<float>(d);
    alignas(64) std::int32_t r[Lanes::count];
    for (qint64 first = from; first < to; first += Lanes::count) {
        const V x = plus(Lanes::iota(), static_cast<std::int32_t>(first));
        const V rest = kind == RemainderKind::exact   ? remainder(x, d, reciprocal)
                       : kind == RemainderKind::small ? smallRemainder(x, d, reciprocalUp(d))
                                                      : wideRemainder(x, d, reciprocal);
        Lanes::store(r, rest);
        for (int i = 0; i < Lanes::count && first + i < to; ++i)
            if (r[i] != (first + i) % d)
                return first + i;
    }
    return -1;
}

} // namespace
} // namespace quantum
