#pragma once

// Sixteen 32-bit lanes of AVX-512: the operations the cipher's vector
// kernels are written with (see lane_arithmetic.h), one instruction or a few
// each. Lanes8 (lanes_avx2.h) offers the same with AVX2.

#include "cipher/alphabets.h"
#include "cipher/vector_target.h"
#include "cipher/wide_kernels.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(QUANTUM_AVX512)

namespace quantum {

struct Lanes16 {
    using V = __m512i;
    using F = __m512;
    using M = __mmask16; // one bit per lane
    static constexpr int count = 16;

    QUANTUM_AVX512 static V zero() { return _mm512_setzero_si512(); }
    QUANTUM_AVX512 static V set(std::int32_t x) { return _mm512_set1_epi32(x); }
    QUANTUM_AVX512 static V iota()
    {
        return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
    QUANTUM_AVX512 static V load(const void *p) { return _mm512_loadu_si512(p); }
    QUANTUM_AVX512 static void store(void *p, V v) { _mm512_storeu_si512(p, v); }

    QUANTUM_AVX512 static V add(V a, V b) { return _mm512_add_epi32(a, b); }
    QUANTUM_AVX512 static V sub(V a, V b) { return _mm512_sub_epi32(a, b); }
    QUANTUM_AVX512 static V mullo(V a, V b) { return _mm512_mullo_epi32(a, b); }
    // a0*b0 + a1*b1 of the signed 16-bit halves of each lane.
    QUANTUM_AVX512 static V madd16(V a, V b) { return _mm512_madd_epi16(a, b); }
    QUANTUM_AVX512 static V maximum(V a, V b) { return _mm512_max_epi32(a, b); }
    QUANTUM_AVX512 static V bitAnd(V a, V b) { return _mm512_and_si512(a, b); }
    QUANTUM_AVX512 static V bitOr(V a, V b) { return _mm512_or_si512(a, b); }
    QUANTUM_AVX512 static V bitXor(V a, V b) { return _mm512_xor_si512(a, b); }
    QUANTUM_AVX512 static V shl(V a, int n) { return _mm512_sll_epi32(a, _mm_cvtsi32_si128(n)); }
    QUANTUM_AVX512 static V shr(V a, int n) { return _mm512_srl_epi32(a, _mm_cvtsi32_si128(n)); }
    QUANTUM_AVX512 static V sra(V a, int n) { return _mm512_sra_epi32(a, _mm_cvtsi32_si128(n)); }

    // The same on 16-bit halves; comparisons give all-ones halves.
    QUANTUM_AVX512 static V set16(std::int16_t x) { return _mm512_set1_epi16(x); }
    QUANTUM_AVX512 static V add16(V a, V b) { return _mm512_add_epi16(a, b); }
    QUANTUM_AVX512 static V sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    QUANTUM_AVX512 static V mullo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    // The high halves of the unsigned products, and the unsigned minimum.
    QUANTUM_AVX512 static V mulhi16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
    QUANTUM_AVX512 static V min16(V a, V b) { return _mm512_min_epu16(a, b); }
    QUANTUM_AVX512 static V shr16(V a, int n) { return _mm512_srl_epi16(a, _mm_cvtsi32_si128(n)); }
    QUANTUM_AVX512 static V shl16(V a, int n) { return _mm512_sll_epi16(a, _mm_cvtsi32_si128(n)); }
    // The lanes of a and b, each below 2^16, as 16-bit lanes of one vector;
    // widenFirst and widenSecond give back the bytes of those of a and of b,
    // each byte widened to 16 bits.
    QUANTUM_AVX512 static V narrow(V a, V b) { return _mm512_packus_epi32(a, b); }
    QUANTUM_AVX512 static V widenFirst(V x) { return _mm512_unpacklo_epi8(x, zero()); }
    QUANTUM_AVX512 static V widenSecond(V x) { return _mm512_unpackhi_epi8(x, zero()); }
    QUANTUM_AVX512 static V gt16(V a, V b)
    {
        return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b));
    }
    QUANTUM_AVX512 static V eq16(V a, V b)
    {
        return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b));
    }

    QUANTUM_AVX512 static F toFloat(V a) { return _mm512_cvtepi32_ps(a); }
    QUANTUM_AVX512 static V truncate(F a) { return _mm512_cvttps_epi32(a); }
    QUANTUM_AVX512 static F fset(float x) { return _mm512_set1_ps(x); }
    QUANTUM_AVX512 static F fmul(F a, F b) { return _mm512_mul_ps(a, b); }
    QUANTUM_AVX512 static F fsub(F a, F b) { return _mm512_sub_ps(a, b); }
    QUANTUM_AVX512 static F fdiv(F a, F b) { return _mm512_div_ps(a, b); }
    // a*b + c
    QUANTUM_AVX512 static F fmadd(F a, F b, F c) { return _mm512_fmadd_ps(a, b, c); }

    QUANTUM_AVX512 static M gt(V a, V b) { return _mm512_cmpgt_epi32_mask(a, b); }
    QUANTUM_AVX512 static M eq(V a, V b) { return _mm512_cmpeq_epi32_mask(a, b); }
    // Where m is set b, elsewhere a.
    QUANTUM_AVX512 static V blend(M m, V a, V b) { return _mm512_mask_blend_epi32(m, a, b); }
    QUANTUM_AVX512 static V addWhere(M m, V a, V b) { return _mm512_mask_add_epi32(a, m, a, b); }
    QUANTUM_AVX512 static V subWhere(M m, V a, V b) { return _mm512_mask_sub_epi32(a, m, a, b); }
    QUANTUM_AVX512 static M none() { return 0; }
    QUANTUM_AVX512 static M firstLanes(int n) { return static_cast<M>((1u << n) - 1); }
    QUANTUM_AVX512 static M both(M a, M b) { return a & b; }
    QUANTUM_AVX512 static M either(M a, M b) { return a | b; }
    QUANTUM_AVX512 static M without(M a, M b) { return a & ~b; }
    QUANTUM_AVX512 static M anyBits(V a, V b) { return _mm512_test_epi32_mask(a, b); }
    QUANTUM_AVX512 static unsigned bits(M m) { return m; }

    // Element idx[l] (scaled by Scale bytes) of base in the lanes of `valid`, 0 elsewhere.
    template <int Scale> QUANTUM_AVX512 static V gather(const void *base, V idx, M valid)
    {
        return _mm512_mask_i32gather_epi32(zero(), valid, idx, base, Scale);
    }

    QUANTUM_AVX512 static std::uint32_t lastLane(V v)
    {
        return static_cast<std::uint32_t>(_mm_extract_epi32(_mm512_extracti32x4_epi32(v, 3), 3));
    }

    // The sum of the lanes, modulo 2^32.
    QUANTUM_AVX512 static std::uint32_t total(V v)
    {
        return static_cast<std::uint32_t>(_mm512_reduce_add_epi32(v));
    }

    // Lane i gets a[0] + ... + a[i].
    QUANTUM_AVX512 static V runningSums(V a)
    {
        const V z = zero();
        a = add(a, _mm512_alignr_epi32(a, z, 15));
        a = add(a, _mm512_alignr_epi32(a, z, 14));
        a = add(a, _mm512_alignr_epi32(a, z, 12));
        return add(a, _mm512_alignr_epi32(a, z, 8));
    }

    // Rows become columns: lane c of rows[r] moves to lane r of rows[c].
    // Each step swaps one bit of the row number with the same bit of the lane.
    QUANTUM_AVX512 static void transpose(V *rows)
    {
        // For each bit, where lane c of the lower and of the upper row of a
        // pair come from (0..15 the lower row, 16..31 the upper).
        static constexpr auto sources = [] {
            std::array<std::array<std::int32_t, count>, 8> s{};
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < count; ++c) {
                    const int bit = 1 << b;
                    s[2 * b][c] = (c & bit) != 0 ? count + (c & ~bit) : c;
                    s[2 * b + 1][c] = (c & bit) != 0 ? count + c : (c | bit);
                }
            return s;
        }();
#pragma GCC unroll 4
        for (int b = 0; b < 4; ++b) {
            const int bit = 1 << b;
            const V low = load(sources[2 * b].data()), high = load(sources[2 * b + 1].data());
#pragma GCC unroll 16
            for (int r = 0; r < count; ++r) {
                if ((r & bit) != 0)
                    continue;
                const V x = rows[r], y = rows[r | bit];
                rows[r] = _mm512_permutex2var_epi32(x, low, y);
                rows[r | bit] = _mm512_permutex2var_epi32(x, high, y);
            }
        }
    }

    // The first n lanes of v at p.
    QUANTUM_AVX512 static void storeFirst(void *p, V v, int n)
    {
        _mm512_mask_storeu_epi32(p, static_cast<__mmask16>((1u << n) - 1), v);
    }

    // Items of 16 bits of up to sixteen blocks, a vector of 32 after the
    // other in the order given, handed to store(vector, items, count): the
    // two bytes of item k of block l are bytes packing[2l] and packing[2l+1]
    // of rows[k], and packing[32 + 2l] and packing[33 + 2l] are 64 more. Each
    // vector is picked out of the packed rows by permutes of two packed
    // vectors each: for a few items a block, far fewer instructions than a
    // transpose or a store per item. Inlined: as a call of its own it cost
    // Photon 7 %.
    static constexpr bool placesItems = true;
    template <typename Store>
    [[gnu::always_inline]] QUANTUM_AVX512 static void
    placeItems(const ItemOrder &order, const V *rows, V packing, int blocks, Store store)
    {
        V packed[ItemOrder::maxItems / 2 + 1];
        for (int p = 0; p < order.vectors; ++p)
            packed[p] = _mm512_permutex2var_epi8(
                rows[2 * p], packing, 2 * p + 1 < order.items ? rows[2 * p + 1] : zero());
        packed[order.vectors] = zero();
        const int total = blocks * order.items;
        const std::uint32_t *from = order.from.data();
        for (int v = 0; 32 * v < total; ++v, from += order.pairs) {
            const V sources = load(order.sources.data() + 32 * v);
            V items = _mm512_maskz_permutex2var_epi16(from[0], packed[0], sources, packed[1]);
            for (int t = 1; t < order.pairs; ++t)
                items =
                    _mm512_or_si512(items, _mm512_maskz_permutex2var_epi16(
                                               from[t], packed[2 * t], sources, packed[2 * t + 1]));
            store(v, items, std::min(32, total - 32 * v));
        }
    }
    // The first n code units of v at p.
    QUANTUM_AVX512 static void storeUnits(char16_t *p, V v, int n)
    {
        if (n >= 32)
            store(p, v);
        else
            _mm512_mask_storeu_epi16(p, (__mmask32(1) << n) - 1, v);
    }
    // Each byte of the first or second half of v as a code unit.
    QUANTUM_AVX512 static V unitsOfFirstBytes(V v)
    {
        return _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v));
    }
    QUANTUM_AVX512 static V unitsOfSecondBytes(V v)
    {
        // The zero-masked form: GCC 12 warns of the plain one's undefined source.
        return _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(__mmask8(0xFF), v, 1));
    }

    // Byte tables indexed by each byte of a vector: table[i] for i below the
    // table's size; bytes with other values give some byte of no meaning.
    struct Table16 {
        V t;
    };
    struct Table128 {
        V low, high;
    };
    // The table in every 128-bit quarter.
    QUANTUM_AVX512 static Table16 table16(const std::uint8_t *t)
    {
        // The zero-masked form: GCC 12 warns of the plain one's undefined source.
        return {_mm512_maskz_broadcast_i32x4(
            __mmask16(0xFFFF), _mm_loadu_si128(reinterpret_cast<const __m128i *>(t)))};
    }
    QUANTUM_AVX512 static Table128 table128(const std::uint8_t *t, int)
    {
        return {load(t), load(t + 64)};
    }
    QUANTUM_AVX512 static V lookup(const Table16 &t, V idx)
    {
        return _mm512_shuffle_epi8(t.t, idx);
    }
    // The value of each byte that is a Base64 digit, and a byte with its top
    // bit set for every other.
    QUANTUM_AVX512 static V base64Values(V c)
    {
        static constexpr auto values = [] {
            std::array<std::uint8_t, 128> v{};
            for (auto &x : v)
                x = 0x80;
            for (int d = 0; d < 64; ++d)
                v[static_cast<unsigned char>(base64Alphabet[d])] = static_cast<std::uint8_t>(d);
            return v;
        }();
        // The lookup reads the low seven bits; a byte from 128 up keeps its top bit.
        const V value = _mm512_permutex2var_epi8(load(values.data()), c, load(values.data() + 64));
        return _mm512_ternarylogic_epi32(value, c, set(static_cast<std::int32_t>(0x80808080)),
                                         0xF8); // value | (c & 0x80)
    }
    // The Base64 digit of each byte below 64.
    QUANTUM_AVX512 static V base64Digits(V idx)
    {
        return _mm512_permutexvar_epi8(idx, load(base64Alphabet));
    }
    QUANTUM_AVX512 static V lookup(const Table128 &t, V idx)
    {
        return _mm512_permutex2var_epi8(t.low, idx, t.high);
    }
};

} // namespace quantum

#endif
