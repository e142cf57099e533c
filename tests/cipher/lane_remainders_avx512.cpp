/*
 * Provides the AVX-512 remainder check by including its body with Lanes16 as Lanes, or a function
 * that returns -1 unchecked when the build lacks AVX-512.
 */
#include "cipher/lanes_avx512.h"

#include "lane_remainders.h"

#if defined(QUANTUM_AVX512)

namespace quantum {
namespace {
using Lanes = Lanes16;
} // namespace
} // namespace quantum

#define QUANTUM_LANES_TARGET QUANTUM_AVX512
#include "lane_remainders_check.h"

qint64 firstWrongRemainderAvx512(int d, qint64 from, qint64 to, RemainderKind kind)
{
    return quantum::firstWrongRemainder(d, from, to, kind);
}

#else

qint64 firstWrongRemainderAvx512(int, qint64, qint64, RemainderKind)
{
    return -1;
}

#endif
