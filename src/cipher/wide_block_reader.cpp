#include "cipher/wide_block_reader.h"

#include "cipher/instructions.h"
#include "cipher/key_schedule.h"
#include "cipher/modular_inverse.h"
#include "cipher/wide_vectors.h"

#include <QtGlobal>

namespace quantum {

#if defined(QUANTUM_WIDE)

namespace {

using wide::plus;
using wide::remainder;
using wide::remainder64;
using wide::times;

constexpr int maxResidues = 64;

// Lanes 0..7 and 8..15 of 32-bit values as two vectors of 64-bit ones.
struct Halves {
    __m512i low, high;
};

QUANTUM_WIDE inline Halves widen(__m512i v)
{
    return {_mm512_cvtepu32_epi64(_mm512_castsi512_si256(v)),
            _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(v, 1))};
}

// The number below P whose base residues are t_i = r_i / (P/m_i) mod m_i
// multiplied back: sum of t_i * P/m_i, less a multiple of P.
QUANTUM_WIDE inline __m512i number(const WideBlockReader::Tables &t, __m512i sum)
{
    const __m512i product = _mm512_set1_epi64(static_cast<long long>(t.product));
    const __m512i q = _mm512_cvttpd_epi64(
        _mm512_mul_pd(_mm512_cvtepi64_pd(sum), _mm512_set1_pd(t.productReciprocal)));
    __m512i x = _mm512_sub_epi64(sum, _mm512_mullo_epi64(q, product));
    x = _mm512_mask_add_epi64(x, _mm512_cmplt_epi64_mask(x, _mm512_setzero_si512()), x, product);
    return _mm512_mask_sub_epi64(x, _mm512_cmpge_epi64_mask(x, product), x, product);
}

QUANTUM_WIDE WideBlockReader::Outcome readGroup(const WideBlockReader::Tables &t,
                                                const char16_t *units, int blocks,
                                                std::uint64_t *numbers)
{
    using Outcome = WideBlockReader::Outcome;
    const int count = static_cast<int>(t.residues.size());
    const auto valid = static_cast<__mmask16>((1u << blocks) - 1);
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i firstPair = times(lane, count); // each block's first character pair
    const __m512i digitsLow = _mm512_loadu_si512(t.digits.data());
    const __m512i digitsHigh = _mm512_loadu_si512(t.digits.data() + 64);
    const __m512i weights = _mm512_set1_epi32(t.weights);

    // The next group's characters are on their way while this one is read:
    // the gathers below would otherwise wait on memory.
    const char *next =
        reinterpret_cast<const char *>(units + WideBlockReader::groupSize * 2 * count);
    for (int offset = 0; offset < WideBlockReader::groupSize * 4 * count; offset += 64)
        _mm_prefetch(next + offset, _MM_HINT_T0);

    // Each residue of every block: its two characters as digits, then the
    // value they give reduced by the modulus.
    __m512i residue[maxResidues];
    __mmask16 foreign = 0, negative = 0;
    for (int k = 0; k < count; ++k) {
        const WideBlockReader::Residue &r = t.residues[k];
        const __m512i pair = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), valid,
                                                         plus(firstPair, k), units, 4);
        // A character from U+0080 up is no digit; below, the table says.
        foreign |= _mm512_test_epi32_mask(pair, _mm512_set1_epi32(0xFF80FF80));
        const __m512i digits = _mm512_and_si512(
            _mm512_permutex2var_epi8(digitsLow, pair, digitsHigh), _mm512_set1_epi32(0x00FF00FF));
        foreign |= _mm512_test_epi32_mask(digits, _mm512_set1_epi32(0x00800080));
        const __m512i value = plus(_mm512_madd_epi16(digits, weights), -r.shift);
        negative |= _mm512_cmplt_epi32_mask(value, _mm512_setzero_si512());
        residue[k] = remainder(value, r.modulus, r.reciprocal);
    }
    if ((negative & valid) != 0)
        return Outcome::unusual;
    if ((foreign & valid) != 0)
        return Outcome::failed;

    // Chinese remaindering over the base residues, in 64-bit lanes.
    Halves sum{_mm512_setzero_si512(), _mm512_setzero_si512()};
    for (int i = 0; i < t.base; ++i) {
        const WideBlockReader::Residue &r = t.residues[i];
        const Halves scaled =
            widen(remainder(times(residue[i], r.inverse), r.modulus, r.reciprocal));
        const __m512i cofactor = _mm512_set1_epi64(static_cast<long long>(r.cofactor));
        sum.low = _mm512_add_epi64(sum.low, _mm512_mullo_epi64(scaled.low, cofactor));
        sum.high = _mm512_add_epi64(sum.high, _mm512_mullo_epi64(scaled.high, cofactor));
    }
    const Halves x{number(t, sum.low), number(t, sum.high)};

    // The redundant residues must agree with the number.
    __mmask8 goodLow = 0xFF, goodHigh = 0xFF;
    for (int c = t.base; c < count; ++c) {
        const WideBlockReader::Residue &r = t.residues[c];
        const Halves expected = widen(residue[c]);
        goodLow &= _mm512_cmpeq_epi64_mask(remainder64(x.low, r.modulus, r.doubleReciprocal),
                                           expected.low);
        goodHigh &= _mm512_cmpeq_epi64_mask(remainder64(x.high, r.modulus, r.doubleReciprocal),
                                            expected.high);
    }
    const auto good = static_cast<__mmask16>(goodLow | goodHigh << 8);
    if ((good & valid) != valid)
        return Outcome::failed;
    _mm512_storeu_si512(numbers, x.low);
    _mm512_storeu_si512(numbers + 8, x.high);
    return Outcome::read;
}

} // namespace

std::unique_ptr<WideBlockReader> WideBlockReader::make(const Key &key, const Digits &digits)
{
    const int count = key.lastModulus - 1;
    const int base = count - 3;
    if (!widestInstructionsAvailable() || count > maxResidues || base < 1)
        return nullptr;
    // The sums below base * P must fit 56 bits, as for the scalar reader.
    unsigned __int128 product = 1;
    for (int i = 0; i < base; ++i)
        product *= static_cast<unsigned>(key.moduli[i + 2]);
    if (product * static_cast<unsigned>(base) >= (static_cast<unsigned __int128>(1) << 56))
        return nullptr;

    std::unique_ptr<WideBlockReader> reader(new WideBlockReader);
    Tables &t = reader->m_tables;
    t.base = base;
    t.product = static_cast<std::uint64_t>(product);
    t.productReciprocal = 1.0 / static_cast<double>(t.product);
    t.weights = digits.firstWeight | digits.secondWeight << 16;
    for (int k = 0; k < count; ++k) {
        const std::int32_t m = key.moduli[k + 2];
        Residue r{};
        r.modulus = m;
        r.reciprocal = 1.0f / static_cast<float>(m);
        r.doubleReciprocal = 1.0 / m;
        r.shift = digits.shift[k];
        if (k < base) {
            r.cofactor = t.product / static_cast<std::uint64_t>(m);
            r.inverse =
                modularInverse(static_cast<int>(r.cofactor % static_cast<std::uint64_t>(m)), m);
        }
        t.residues.push_back(r);
    }
    for (int c = 0; c < 128; ++c)
        t.digits[c] = digits.value[c] < 0 ? 0x80 : static_cast<std::uint8_t>(digits.value[c]);
    return reader;
}

WideBlockReader::Outcome WideBlockReader::read(const char16_t *units, int blocks,
                                               std::uint64_t *numbers) const
{
    return readGroup(m_tables, units, blocks, numbers);
}

#else

std::unique_ptr<WideBlockReader> WideBlockReader::make(const Key &, const Digits &)
{
    return nullptr;
}

WideBlockReader::Outcome WideBlockReader::read(const char16_t *, int, std::uint64_t *) const
{
    Q_UNREACHABLE();
}

#endif

} // namespace quantum
