#pragma once

// Eight 32-bit lanes of AVX2, with the operations of Lanes16
// (lanes_avx512.h). Masks are vectors of all-ones lanes.

#include "cipher/vector_target.h"

#include <array>
#include <cstdint>

#if defined(QUANTUM_AVX2)

namespace quantum {

struct Lanes8 {
    using V = __m256i;
    using F = __m256;
    using M = __m256i;
    static constexpr int count = 8;

    QUANTUM_AVX2 static V zero() { return _mm256_setzero_si256(); }
    QUANTUM_AVX2 static V set(std::int32_t x) { return _mm256_set1_epi32(x); }
    QUANTUM_AVX2 static V iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    QUANTUM_AVX2 static V load(const void *p)
    {
        return _mm256_loadu_si256(static_cast<const __m256i *>(p));
    }
    QUANTUM_AVX2 static void store(void *p, V v)
    {
        _mm256_storeu_si256(static_cast<__m256i *>(p), v);
    }

    QUANTUM_AVX2 static V add(V a, V b) { return _mm256_add_epi32(a, b); }
    QUANTUM_AVX2 static V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
    QUANTUM_AVX2 static V mullo(V a, V b) { return _mm256_mullo_epi32(a, b); }
    QUANTUM_AVX2 static V madd16(V a, V b) { return _mm256_madd_epi16(a, b); }
    QUANTUM_AVX2 static V maximum(V a, V b) { return _mm256_max_epi32(a, b); }
    QUANTUM_AVX2 static V bitAnd(V a, V b) { return _mm256_and_si256(a, b); }
    QUANTUM_AVX2 static V bitOr(V a, V b) { return _mm256_or_si256(a, b); }
    QUANTUM_AVX2 static V bitXor(V a, V b) { return _mm256_xor_si256(a, b); }
    QUANTUM_AVX2 static V shl(V a, int n) { return _mm256_sll_epi32(a, _mm_cvtsi32_si128(n)); }
    QUANTUM_AVX2 static V shr(V a, int n) { return _mm256_srl_epi32(a, _mm_cvtsi32_si128(n)); }
    QUANTUM_AVX2 static V sra(V a, int n) { return _mm256_sra_epi32(a, _mm_cvtsi32_si128(n)); }

    QUANTUM_AVX2 static V set16(std::int16_t x) { return _mm256_set1_epi16(x); }
    QUANTUM_AVX2 static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    QUANTUM_AVX2 static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    QUANTUM_AVX2 static V mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    // The high halves of the unsigned products, and the unsigned minimum.
    QUANTUM_AVX2 static V mulhi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    QUANTUM_AVX2 static V min16(V a, V b) { return _mm256_min_epu16(a, b); }
    QUANTUM_AVX2 static V shr16(V a, int n) { return _mm256_srl_epi16(a, _mm_cvtsi32_si128(n)); }
    QUANTUM_AVX2 static V shl16(V a, int n) { return _mm256_sll_epi16(a, _mm_cvtsi32_si128(n)); }
    // The lanes of a and b, each below 2^16, as 16-bit lanes of one vector;
    // widenFirst and widenSecond give back the bytes of those of a and of b,
    // each byte widened to 16 bits.
    QUANTUM_AVX2 static V narrow(V a, V b) { return _mm256_packus_epi32(a, b); }
    QUANTUM_AVX2 static V widenFirst(V x) { return _mm256_unpacklo_epi8(x, zero()); }
    QUANTUM_AVX2 static V widenSecond(V x) { return _mm256_unpackhi_epi8(x, zero()); }
    QUANTUM_AVX2 static V gt16(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    QUANTUM_AVX2 static V eq16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }

    QUANTUM_AVX2 static F toFloat(V a) { return _mm256_cvtepi32_ps(a); }
    QUANTUM_AVX2 static V truncate(F a) { return _mm256_cvttps_epi32(a); }
    QUANTUM_AVX2 static F fset(float x) { return _mm256_set1_ps(x); }
    QUANTUM_AVX2 static F fmul(F a, F b) { return _mm256_mul_ps(a, b); }
    QUANTUM_AVX2 static F fsub(F a, F b) { return _mm256_sub_ps(a, b); }
    QUANTUM_AVX2 static F fdiv(F a, F b) { return _mm256_div_ps(a, b); }
    QUANTUM_AVX2 static F fmadd(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }

    QUANTUM_AVX2 static M gt(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
    QUANTUM_AVX2 static M eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    QUANTUM_AVX2 static V blend(M m, V a, V b) { return _mm256_blendv_epi8(a, b, m); }
    QUANTUM_AVX2 static V addWhere(M m, V a, V b) { return add(a, bitAnd(m, b)); }
    QUANTUM_AVX2 static V subWhere(M m, V a, V b) { return sub(a, bitAnd(m, b)); }
    QUANTUM_AVX2 static M none() { return zero(); }
    QUANTUM_AVX2 static M firstLanes(int n) { return gt(set(n), iota()); }
    QUANTUM_AVX2 static M both(M a, M b) { return bitAnd(a, b); }
    QUANTUM_AVX2 static M either(M a, M b) { return bitOr(a, b); }
    QUANTUM_AVX2 static M without(M a, M b) { return _mm256_andnot_si256(b, a); }
    QUANTUM_AVX2 static M anyBits(V a, V b)
    {
        return _mm256_xor_si256(eq(bitAnd(a, b), zero()), set(-1));
    }
    QUANTUM_AVX2 static unsigned bits(M m)
    {
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
    }

    template <int Scale> QUANTUM_AVX2 static V gather(const void *base, V idx, M valid)
    {
        return _mm256_mask_i32gather_epi32(zero(), static_cast<const int *>(base), idx, valid,
                                           Scale);
    }

    QUANTUM_AVX2 static std::uint32_t lastLane(V v)
    {
        return static_cast<std::uint32_t>(_mm256_extract_epi32(v, 7));
    }

    // The sum of the lanes, modulo 2^32.
    QUANTUM_AVX2 static std::uint32_t total(V v)
    {
        const __m128i x = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        const __m128i y = _mm_add_epi32(x, _mm_shuffle_epi32(x, 0x4E));
        return static_cast<std::uint32_t>(
            _mm_cvtsi128_si32(_mm_add_epi32(y, _mm_shuffle_epi32(y, 0xB1))));
    }

    QUANTUM_AVX2 static V runningSums(V a)
    {
        a = add(a, _mm256_slli_si256(a, 4));
        a = add(a, _mm256_slli_si256(a, 8));
        // The low half's total into every lane of the high half.
        const V low = _mm256_permutevar8x32_epi32(a, set(3));
        return add(a, _mm256_blend_epi32(zero(), low, 0xF0));
    }

    // Rows become columns: lane c of rows[r] moves to lane r of rows[c].
    QUANTUM_AVX2 static void transpose(V *r)
    {
        V t[8], u[8];
        for (int i = 0; i < 8; i += 4) {
            t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
            t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
            t[i + 2] = _mm256_unpacklo_epi32(r[i + 2], r[i + 3]);
            t[i + 3] = _mm256_unpackhi_epi32(r[i + 2], r[i + 3]);
            u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
            u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
            u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
            u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
        }
        for (int i = 0; i < 4; ++i) {
            r[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
            r[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
        }
    }

    QUANTUM_AVX2 static void storeFirst(void *p, V v, int n)
    {
        _mm256_maskstore_epi32(static_cast<int *>(p), firstLanes(n), v);
    }

    // No 16-bit permutes across the vector: see Lanes16::placeItems.
    static constexpr bool placesItems = false;

    // Tables of 16 bytes in each 128-bit half; a wider table is read as
    // several of them (see its lookup).
    struct Table16 {
        V t;
    };
    struct Table128 {
        V t[8];   // each the difference from the one before (see lookup)
        int used; // tables that hold an entry; past them every entry is 0x80
    };
    QUANTUM_AVX2 static V broadcast16(const std::uint8_t *t)
    {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t)));
    }
    QUANTUM_AVX2 static Table16 table16(const std::uint8_t *t) { return {broadcast16(t)}; }
    // Entries from `size` on are never looked up.
    QUANTUM_AVX2 static Table128 table128(const std::uint8_t *t, int size)
    {
        Table128 table;
        table.t[0] = broadcast16(t);
        for (int k = 1; k < 8; ++k)
            table.t[k] = bitXor(broadcast16(t + 16 * k), broadcast16(t + 16 * (k - 1)));
        table.used = (size + 15) / 16;
        return table;
    }
    QUANTUM_AVX2 static V lookup(const Table16 &t, V idx) { return _mm256_shuffle_epi8(t.t, idx); }
    // The Base64 digit of each byte below 64: "A".."Z", "a".."z", "0".."9",
    // "+", "/", each range the index plus an offset of its own, which a
    // shuffle picks by 13 for the capitals, 0 for the small letters and
    // 1..12 for the rest (the index less 51).
    QUANTUM_AVX2 static V base64Digits(V idx)
    {
        const V capital = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), idx);
        const V range = _mm256_blendv_epi8(_mm256_subs_epu8(idx, _mm256_set1_epi8(51)),
                                           _mm256_set1_epi8(13), capital);
        const V offsets =
            _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                             '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                             'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                             '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
        return _mm256_add_epi8(idx, _mm256_shuffle_epi8(offsets, range));
    }
    // The value of each byte that is a Base64 digit, and a byte with its top
    // bit set for every other: the low and the high four bits each name the
    // ranges they may belong to, a digit's are in one range, and that range
    // shifts the character to its value (after "Faster Base64 Encoding and
    // Decoding using AVX2 Instructions", Mula and Lemire).
    QUANTUM_AVX2 static V base64Values(V c)
    {
        const V high = _mm256_and_si256(_mm256_srli_epi32(c, 4), _mm256_set1_epi8(0x0F));
        const V low = _mm256_and_si256(c, _mm256_set1_epi8(0x0F));
        const V lowRanges =
            _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                             0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                             0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
        const V highRanges =
            _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                             0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                             0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
        const V shifts = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
        const V digit = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(lowRanges, low),
                                                           _mm256_shuffle_epi8(highRanges, high)),
                                          zero());
        // "/" is the one digit whose high four bits ("2") it shares with "+"
        // but not its shift: one less picks the shift before.
        const V slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
        const V value =
            _mm256_add_epi8(c, _mm256_shuffle_epi8(shifts, _mm256_add_epi8(slash, high)));
        return _mm256_blendv_epi8(_mm256_set1_epi8(char(0x80)), value, digit);
    }
    // Entry i of table k comes out of the shuffles of tables 0..k by i - 16j,
    // which hold each table's difference (xor) from the one before; the
    // tables after k see a negative index (top bit set) and give 0. Entries
    // past the tables in use read as 0x80, as the unused entries hold; index
    // bytes from 128 up give bytes of no meaning.
    QUANTUM_AVX2 static V lookup(const Table128 &t, V idx)
    {
        V result = zero(), moved = idx;
#pragma GCC unroll 8
        for (int k = 0; k < t.used; ++k) {
            result = bitXor(result, _mm256_shuffle_epi8(t.t[k], moved));
            moved = _mm256_sub_epi8(moved, _mm256_set1_epi8(16));
        }
        const V past = _mm256_cmpgt_epi8(idx, _mm256_set1_epi8(char(16 * t.used - 1)));
        return _mm256_blendv_epi8(result, _mm256_set1_epi8(char(0x80)), past);
    }
};

} // namespace quantum

#endif
