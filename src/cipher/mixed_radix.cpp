/*
 * Rebuilds a block's bytes from its residues by way of mixed radix digits. The constructor
 * tabulates products of the moduli; decoding then reduces the residues, turns them into mixed
 * radix digits and those into base 256, and accepts the block only if the last three mixed radix
 * digits are zero. The steps pass their results through shared members, so their order matters and
 * one decoder serves one call at a time.
 */
#include "cipher/mixed_radix.h"

#include "cipher/key_schedule.h"
#include "cipher/modular_inverse.h"

#include <cmath>

namespace quantum {

namespace {

float singleLog2(int x)
{
    return static_cast<float>(std::log2(static_cast<double>(static_cast<float>(x))));
}

} // namespace

MixedRadixDecoder::MixedRadixDecoder(const Key &key, int lastModulus)
    : m_lastModulus(lastModulus), m_length(key.length), m_side(lastModulus + 3)
{
    for (int i = 0; i <= lastModulus + 2 && i < int(key.moduli.size()); ++i)
        moduli[i] = key.moduli[i];
    // The products up to one position past the block, as the check's last step reads them.
    const int last = lastModulus + 2;
    m_products.assign(static_cast<std::size_t>(m_side) * m_side, 0);
    for (int k = 2; k <= last; ++k) {
        int n = 1;
        for (int v = 2; v <= last; ++v) {
            // Entry (v, k) is moduli[2] * ... * moduli[v - 1] modulo moduli[k], the weight of
            // mixed radix digit v.
            m_products[static_cast<std::size_t>(v) * m_side + (k - 2)] = n;
            n = (n * moduli[v]) % moduli[k];
        }
    }
}

int MixedRadixDecoder::product(int v, int k) const
{
    return m_products[static_cast<std::size_t>(v) * m_side + (k - 2)];
}

int MixedRadixDecoder::divide(int g, int f, int h) const
{
    const int m = moduli[g];
    // No inverse exists here; a zero h gives m - 1, which toMixedRadix does not count as a zero
    // check when m is above 1.
    if (f % m == 0)
        return h == 0 ? m - 1 : 0;
    if (h < 0 || h >= m)
        return 0;
    return h * modularInverse(f, m) % m;
}

void MixedRadixDecoder::reduce(int t)
{
    for (int i = 2; i <= t; ++i) {
        reduced[i] = readBack[i] % moduli[i];
        partialSums[i] = 0;
    }
}

void MixedRadixDecoder::toMixedRadix(int t)
{
    mixedRadix.fill(0);
    partialSums.fill(0);
    for (int i = 2; i <= t - 1; ++i) {
        // What the lower digits leave of the residue, divided by the digit's weight, is the digit:
        // moduli 3, 5, 7 with residues 2, 3, 1 give 2, 2, 0, that is 2 + 2*3 = 8.
        int d = reduced[i] - partialSums[i];
        if (d < 0)
            d += moduli[i];
        mixedRadix[i] = divide(i, product(i, i), d);
        if (mixedRadix[i] == 0 && i > t - 4)
            ++zeroChecks;
        for (int j = 2; j <= t; ++j)
            partialSums[j] = (partialSums[j] + product(i, j) * mixedRadix[i]) % moduli[j];
    }
}

int MixedRadixDecoder::toDigits(int radix, int k)
{
    double bits = 0;
    for (int i = 2; i <= k; ++i)
        bits += singleLog2(moduli[i]);
    // Digits start at index 2, so 40 bits in radix 256 give top 5 and four digits.
    const int top = static_cast<int>(bits / singleLog2(radix));

    // Horner's rule on the digit string digits[2..top], which keeps the value
    // modulo radix^(top-1) exactly.
    for (int i = 2; i <= top; ++i)
        digits[i] = 0;
    for (int i = k; i >= 2; --i) {
        int carry = mixedRadix[i];
        const int factor = i < k ? moduli[i] : 0;
        for (int j = 2; j <= top; ++j) {
            const int w = digits[j] * factor + carry;
            digits[j] = w % radix;
            carry = w / radix;
        }
    }
    return top;
}

bool MixedRadixDecoder::decode(const int *values, quint8 *bytes)
{
    const int t = m_lastModulus + 1;
    for (int i = 2; i <= m_lastModulus; ++i)
        readBack[i] = values[i];
    readBack[t] = 0;
    zeroChecks = 0;
    reduce(t);
    toMixedRadix(t);
    toDigits(256, m_lastModulus);
    if (zeroChecks < 3)
        return false;
    // The lowest digit comes first, so byte 0 is the value modulo 256.
    for (int k = 0; k < m_length; ++k)
        bytes[k] = static_cast<quint8>(digits[k + 2]);
    return true;
}

} // namespace quantum
