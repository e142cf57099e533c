/*
 * Builds the lane checks for AVX2 by naming Lanes8 as Lanes and including the shared bodies, which
 * the global functions then call.
 */
#include "cipher/lanes_avx2.h"

#include "lane_checks.h"

#if defined(QUANTUM_AVX2)

namespace quantum {
namespace {
using Lanes = Lanes8;
} // namespace
} // namespace quantum

#define QUANTUM_LANES_TARGET QUANTUM_AVX2
#include "lane_checks_body.h"

qint64 firstWrongRemainderAvx2(int d, qint64 from, qint64 to, RemainderKind kind)
{
    return quantum::firstWrongRemainder(d, from, to, kind);
}

int firstWrongShortRemainderAvx2(int d)
{
    return quantum::firstWrongShortRemainder(d);
}

int firstWrongTableEntryAvx2(int size)
{
    return quantum::firstWrongTableEntry(size);
}

int firstWrongBase64ValueAvx2()
{
    return quantum::firstWrongBase64Value();
}

#else

qint64 firstWrongRemainderAvx2(int, qint64, qint64, RemainderKind)
{
    return -1;
}

int firstWrongShortRemainderAvx2(int)
{
    return -1;
}

int firstWrongTableEntryAvx2(int)
{
    return -1;
}

int firstWrongBase64ValueAvx2()
{
    return -1;
}

#endif
