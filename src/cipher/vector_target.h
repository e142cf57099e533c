#pragma once

// The intrinsics and the attributes that let one function use AVX2 or
// AVX-512 while the rest of the program keeps to the baseline instructions,
// so that it runs on any x86-64. Defined only where they exist.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 warns of the "undefined" vectors inside its own intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
#define QUANTUM_AVX2 __attribute__((target("avx2,fma,bmi2")))
#define QUANTUM_AVX512 __attribute__((target("avx2,fma,bmi2,avx512f,avx512bw,avx512dq,avx512vbmi")))
#endif
