#pragma once

// What the AVX-512 code shares: the intrinsics, the attribute that lets a
// function use them while the rest of the program keeps to the baseline
// instructions, the check that the processor has them, and exact remainders
// in float arithmetic. QUANTUM_WIDE is defined only where they exist.

#include <cstdint>

#if defined(__x86_64__)
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 warns of the "undefined" vectors inside its own intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
#define QUANTUM_WIDE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vbmi")))
#endif

#if defined(QUANTUM_WIDE)

namespace quantum::wide {

inline bool processorHasThem()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi");
}

// a*b for 0 <= a, b < 2^15: one multiply-add of 16-bit halves, half the cost
// of a 32-bit product.
QUANTUM_WIDE inline __m512i shortTimes(__m512i a, __m512i b)
{
    return _mm512_madd_epi16(a, b);
}

QUANTUM_WIDE inline __m512i shortTimes(__m512i a, std::int32_t b)
{
    return shortTimes(a, _mm512_set1_epi32(b));
}

// x mod d for 0 <= x < 2^24: the float quotient is off by at most one either
// way there, and the two corrections make the remainder exact. ShortQuotient
// when d and x/d are below 2^15, which makes the quotient's product cheaper.
template <bool ShortQuotient = false>
QUANTUM_WIDE inline __m512i remainder(__m512i x, std::int32_t d, float reciprocal)
{
    const __m512i divisor = _mm512_set1_epi32(d);
    const __m512i q =
        _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(x), _mm512_set1_ps(reciprocal)));
    const __m512i multiple =
        ShortQuotient ? shortTimes(q, divisor) : _mm512_mullo_epi32(q, divisor);
    __m512i r = _mm512_sub_epi32(x, multiple);
    r = _mm512_mask_add_epi32(r, _mm512_cmplt_epi32_mask(r, _mm512_setzero_si512()), r, divisor);
    return _mm512_mask_sub_epi32(r, _mm512_cmpge_epi32_mask(r, divisor), r, divisor);
}

QUANTUM_WIDE inline __m512i remainder(__m512i x, std::int32_t d)
{
    return remainder(x, d, 1.0f / static_cast<float>(d));
}

QUANTUM_WIDE inline __m512i shortRemainder(__m512i x, std::int32_t d)
{
    return remainder<true>(x, d, 1.0f / static_cast<float>(d));
}

// x mod d for 0 <= x < 2^55 in 64-bit lanes, the same way in double arithmetic.
QUANTUM_WIDE inline __m512i remainder64(__m512i x, std::int64_t d, double reciprocal)
{
    const __m512i divisor = _mm512_set1_epi64(d);
    const __m512i q =
        _mm512_cvttpd_epi64(_mm512_mul_pd(_mm512_cvtepi64_pd(x), _mm512_set1_pd(reciprocal)));
    __m512i r = _mm512_sub_epi64(x, _mm512_mullo_epi64(q, divisor));
    r = _mm512_mask_add_epi64(r, _mm512_cmplt_epi64_mask(r, _mm512_setzero_si512()), r, divisor);
    return _mm512_mask_sub_epi64(r, _mm512_cmpge_epi64_mask(r, divisor), r, divisor);
}

QUANTUM_WIDE inline __m512i times(__m512i a, std::int32_t b)
{
    return _mm512_mullo_epi32(a, _mm512_set1_epi32(b));
}

QUANTUM_WIDE inline __m512i plus(__m512i a, std::int32_t b)
{
    return _mm512_add_epi32(a, _mm512_set1_epi32(b));
}

} // namespace quantum::wide

#endif
