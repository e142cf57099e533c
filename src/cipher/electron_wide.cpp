#include "cipher/electron_wide.h"

#include "cipher/alphabets.h"
#include "cipher/block_bytes.h"
#include "cipher/electron_noise.h"
#include "cipher/instructions.h"
#include "cipher/key_schedule.h"
#include "cipher/noise_clock.h"
#include "cipher/wide_vectors.h"

#include <algorithm>

namespace quantum {

WideDigitDraw::WideDigitDraw(const Key &key)
{
    Tables &t = m_tables;
    t.length = key.length;
    t.bytePairs = (key.length + 1) / 2;
    t.offset213 = key.noiseOffset % 213;
    for (int j = 2; j <= key.lastModulus; ++j) {
        Residue r{};
        const std::int32_t b = key.moduli[j];
        const std::int32_t shift = key.stream[j - 2] & 0xFF;
        r.modulus = b;
        r.reciprocal = 1.0f / static_cast<float>(b);
        r.shift = shift;
        r.weight213 = key.noiseWeights[j] % 213;
        r.weight31 = (b + key.noiseWeights[j]) % 31;
        r.modulusPlusOne = b + 1;
        r.constant = b + 2 * (j - 1);
        r.roomRest = (4095 - shift) % b;
        r.roomSpan = b * ((4095 - shift) / b + 1);
        std::int32_t power = 1;
        for (int p = 0; p < t.bytePairs; ++p) {
            const std::int32_t low = power;
            power = power * 256 % b;
            r.bytePowers[p] = low | power << 16;
            power = power * 256 % b;
        }
        t.residues.push_back(r);
    }
    for (int d = 0; d < 64; ++d)
        t.digits[d] = static_cast<std::uint8_t>(alphabets().digit[d]);
}

#if defined(QUANTUM_WIDE)

namespace {

using wide::plus;
using wide::remainder;
using wide::shortRemainder;
using wide::shortTimes;
using wide::times;

constexpr int groupSize = 16; // blocks, one per lane
constexpr int maxResidues = 64;

// Lane i gets a[0] + ... + a[i].
QUANTUM_WIDE inline __m512i runningSums(__m512i a)
{
    const __m512i zero = _mm512_setzero_si512();
    a = _mm512_add_epi32(a, _mm512_alignr_epi32(a, zero, 15));
    a = _mm512_add_epi32(a, _mm512_alignr_epi32(a, zero, 14));
    a = _mm512_add_epi32(a, _mm512_alignr_epi32(a, zero, 12));
    return _mm512_add_epi32(a, _mm512_alignr_epi32(a, zero, 8));
}

QUANTUM_WIDE inline std::uint32_t lastLane(__m512i v)
{
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm512_extracti32x4_epi32(v, 3), 3));
}

// The two bytes of a 16-bit value, one in each half of the lane.
QUANTUM_WIDE inline __m512i spreadBytes(__m512i u)
{
    return _mm512_and_si512(_mm512_or_si512(u, _mm512_slli_epi32(u, 8)),
                            _mm512_set1_epi32(0x00FF00FF));
}

// v = a + shift + b*ek of one residue in every block, ek as the scalar
// path draws it: with tk = the block's start + the residues so far,
// r = (tk + w*a) mod 213, ek = (r*(b + w) + a*(b + 1) + b + n + late)
// mod 31, and where v would reach 4096, ek less the number of values that keep
// v below it, which takes b*choices off v.
QUANTUM_WIDE inline __m512i noisy(const WideDigitDraw::Residue &r, __m512i a, __m512i tk,
                                  __m512i late)
{
    // Every factor and every quotient here is below 2^15.
    const __m512i modulus = _mm512_set1_epi32(r.modulus);
    const __m512i rest = shortRemainder(_mm512_add_epi32(tk, shortTimes(a, r.weight213)), 213);
    const __m512i e = _mm512_add_epi32(
        _mm512_add_epi32(shortTimes(rest, r.weight31), shortTimes(a, r.modulusPlusOne)),
        plus(late, r.constant));
    const __m512i ek = shortRemainder(e, 31);
    const __m512i v = _mm512_add_epi32(plus(a, r.shift), shortTimes(modulus, ek));
    const __m512i span = _mm512_set1_epi32(r.roomSpan);
    const __m512i bChoices = _mm512_mask_sub_epi32(
        span, _mm512_cmpgt_epi32_mask(a, _mm512_set1_epi32(r.roomRest)), span, modulus);
    return _mm512_mask_sub_epi32(v, _mm512_cmpge_epi32_mask(v, _mm512_set1_epi32(4096)), v,
                                 bChoices);
}

template <bool Noise>
QUANTUM_WIDE void drawBlocks(const WideDigitDraw::Tables &t, const BlockSource &source,
                             qsizetype blocks, RunningSums &sums, NoiseClock &clock,
                             ClockShare &share, char16_t *out)
{
    const int count = static_cast<int>(t.residues.size());
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i digits = _mm512_loadu_si512(t.digits.data());
    const __m512i firstUnit = times(lane, count); // where each block's digits start, in pairs
    // Lane l of one vector and lane l of another side by side, for lanes 0..7 and 8..15.
    const __m512i firstEight =
        _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i lastEight =
        _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    __m512i a[maxResidues];
    __m512i pairs[WideDigitDraw::maxBytePairs + 1];

    for (qsizetype first = 0; first < blocks; first += groupSize) {
        const int n = static_cast<int>(std::min<qsizetype>(groupSize, blocks - first));
        const auto valid = static_cast<__mmask16>((1u << n) - 1);

        // Each lane's block, as bytes 2p and 2p+1 in the halves of pairs[p].
        const __m512i offsets =
            plus(times(lane, t.length), static_cast<std::int32_t>(first * t.length));
        for (int c = 0; c < source.words(); ++c) {
            __m512i w = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), valid,
                                                    plus(offsets, 4 * c), source.bytes(), 1);
            w = _mm512_maskz_and_epi32(
                valid, _mm512_xor_si512(w, _mm512_set1_epi32(static_cast<int>(source.maskWord(c)))),
                _mm512_set1_epi32(static_cast<int>(source.keepWord(c))));
            pairs[2 * c] = spreadBytes(_mm512_and_si512(w, _mm512_set1_epi32(0xFFFF)));
            pairs[2 * c + 1] = spreadBytes(_mm512_srli_epi32(w, 16));
        }

        // The residues: sum of byte_k * (256^k mod b), two bytes per multiply-add.
        __m512i byteSum = _mm512_setzero_si512();
        for (int p = 0; p < t.bytePairs; ++p)
            byteSum =
                _mm512_add_epi32(byteSum, _mm512_madd_epi16(pairs[p], _mm512_set1_epi32(0x10001)));
        __m512i residueSum = _mm512_setzero_si512();
        for (int j = 0; j < count; ++j) {
            const WideDigitDraw::Residue &r = t.residues[j];
            __m512i x = _mm512_setzero_si512();
            for (int p = 0; p < t.bytePairs; ++p)
                x = _mm512_add_epi32(
                    x, _mm512_madd_epi16(pairs[p], _mm512_set1_epi32(r.bytePowers[p])));
            a[j] = remainder(x, r.modulus, r.reciprocal);
            residueSum = _mm512_add_epi32(residueSum, a[j]);
        }

        // The running values each block starts from: t counts its own bytes,
        // the residue sum the residues of the blocks before it.
        const __m512i bytesSoFar = runningSums(byteSum);
        const __m512i residuesSoFar = runningSums(residueSum);
        __m512i tk{}, late{};
        if constexpr (Noise) {
            const __m512i t213 =
                remainder(plus(bytesSoFar, static_cast<std::int32_t>(sums.t213)), 213);
            const __m512i t31 =
                remainder(plus(bytesSoFar, static_cast<std::int32_t>(sums.t31)), 31);
            const __m512i residues213 = remainder(plus(_mm512_sub_epi32(residuesSoFar, residueSum),
                                                       static_cast<std::int32_t>(sums.residues213)),
                                                  213);
            tk = remainder(_mm512_add_epi32(plus(times(t213, t.offset213), 7), residues213), 213);
            const auto clockShare = static_cast<std::int32_t>(share.of(clock.now(n)));
            late = remainder(plus(_mm512_add_epi32(t31, t31), clockShare), 31);
        }
        sums.addToT(lastLane(bytesSoFar));
        sums.addToResidues(lastLane(residuesSoFar));

        // The digits, each residue of every block at once, two residues to
        // a 64-bit element when they are written: half the scattered stores.
        char16_t *groupOut = out + 2 * count * first;
        auto digitsOf = [&](int j) QUANTUM_WIDE {
            const WideDigitDraw::Residue &r = t.residues[j];
            __m512i v;
            if constexpr (Noise) {
                tk = _mm512_add_epi32(tk, a[j]);
                v = noisy(r, a[j], tk, late);
            } else {
                v = plus(a[j], r.shift);
            }
            // Low digit in the first byte, high digit in the third; the
            // other bytes are zeroed, so each lane is the pair of code units.
            const __m512i indices = _mm512_or_si512(v, _mm512_slli_epi32(v, 10));
            return _mm512_maskz_permutexvar_epi8(0x5555555555555555, indices, digits);
        };
        int j = 0;
        for (; j + 1 < count; j += 2) {
            const __m512i even = digitsOf(j), odd = digitsOf(j + 1);
            const __m512i at = plus(firstUnit, j);
            _mm512_mask_i32scatter_epi64(groupOut, static_cast<__mmask8>(valid),
                                         _mm512_castsi512_si256(at),
                                         _mm512_permutex2var_epi32(even, firstEight, odd), 4);
            _mm512_mask_i32scatter_epi64(groupOut, static_cast<__mmask8>(valid >> 8),
                                         _mm512_extracti64x4_epi64(at, 1),
                                         _mm512_permutex2var_epi32(even, lastEight, odd), 4);
        }
        if (j < count)
            _mm512_mask_i32scatter_epi32(groupOut, valid, plus(firstUnit, j), digitsOf(j), 4);
    }
}

} // namespace

std::unique_ptr<WideDigitDraw> WideDigitDraw::make(const Key &key)
{
    if (!widestInstructionsAvailable() || key.lastModulus - 1 > maxResidues ||
        (key.length + 1) / 2 > maxBytePairs)
        return nullptr;
    return std::unique_ptr<WideDigitDraw>(new WideDigitDraw(key));
}

void WideDigitDraw::drawLine(const BlockSource &source, qsizetype blocks, bool noise,
                             RunningSums &sums, NoiseClock &clock, ClockShare &share,
                             char16_t *out) const
{
    if (noise)
        drawBlocks<true>(m_tables, source, blocks, sums, clock, share, out);
    else
        drawBlocks<false>(m_tables, source, blocks, sums, clock, share, out);
}

#else

std::unique_ptr<WideDigitDraw> WideDigitDraw::make(const Key &)
{
    return nullptr;
}

void WideDigitDraw::drawLine(const BlockSource &, qsizetype, bool, RunningSums &, NoiseClock &,
                             ClockShare &, char16_t *) const
{
    Q_UNREACHABLE();
}

#endif

} // namespace quantum
