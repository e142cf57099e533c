/*
 * Builds the same lane checks for AVX-512, with Lanes16 as Lanes; the global functions only
 * forward to the bodies included below.
 */
#include "cipher/lanes_avx512.h"

#include "lane_checks.h"

#if defined(QUANTUM_AVX512)

namespace quantum {
namespace {
using Lanes = Lanes16;
} // namespace
} // namespace quantum

// Must come before the include, because the bodies put this macro in front of each function.
#define QUANTUM_LANES_TARGET QUANTUM_AVX512
#include "lane_checks_body.h"

qint64 firstWrongRemainderAvx512(int d, qint64 from, qint64 to, RemainderKind kind)
{
    return quantum::firstWrongRemainder(d, from, to, kind);
}

int firstWrongShortRemainderAvx512(int d)
{
    return quantum::firstWrongShortRemainder(d);
}

int firstWrongTableEntryAvx512(int size)
{
    return quantum::firstWrongTableEntry(size);
}

int firstWrongBase64ValueAvx512()
{
    return quantum::firstWrongBase64Value();
}

#else

// Used when the build has no AVX-512: no value is examined, so -1 carries no result.
qint64 firstWrongRemainderAvx512(int, qint64, qint64, RemainderKind)
{
    return -1;
}

int firstWrongShortRemainderAvx512(int)
{
    return -1;
}

int firstWrongTableEntryAvx512(int)
{
    return -1;
}

int firstWrongBase64ValueAvx512()
{
    return -1;
}

#endif
