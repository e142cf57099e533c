#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

namespace quantum {

struct Key;

// Deciphering one block digit by digit, as the cipher was first written: the
// residues read back are reduced by their moduli, turned into mixed-radix
// digits by Garner's algorithm (the three redundant top digits must be 0),
// and the digits into the block's bytes. The residue system's faster
// arithmetic gives the same answer wherever it applies; this form settles the
// blocks it leaves, those whose values read back fall below zero.
// Residues count from position 2 to lastModulus, as everywhere in the cipher.
class MixedRadixDecoder {
public:
    // The moduli of the key up to lastModulus + 1 (Proton raises it).
    MixedRadixDecoder(const Key &key, int lastModulus);

    // The block's bytes from the values read back, readBack[2..lastModulus];
    // false when the redundancy check rejects them.
    bool decode(const int *readBack, quint8 *bytes);

    // The steps of decode, which tests compare with the routines as written.

    // (moduli[2] * ... * moduli[v-1]) mod moduli[k].
    int product(int v, int k) const;
    // The largest z in 0..moduli[g]-1 with (z*f) mod moduli[g] = h, or 0 if
    // there is none; f >= 0.
    int divide(int g, int f, int h) const;
    // reduced[i] = readBack[i] mod moduli[i] (truncating), i = 2..t.
    void reduce(int t);
    // Garner's algorithm on reduced[2..t-1]: the digits mixedRadix[2..t-1]
    // and the partial sums partialSums[2..t]; zeroChecks grows by the number
    // of zeros among the three top digits.
    void toMixedRadix(int t);
    // digits[2..T]: the base-`radix` digits, least significant first, of the
    // number the mixed-radix digits up to position k give, modulo
    // radix^(T-1), where T = floor(log to base radix of moduli[2]*...*moduli[k])
    // in single precision. Returns T.
    int toDigits(int radix, int k);

    std::array<int, 256> moduli{};
    std::array<int, 256> readBack{};
    std::array<int, 256> reduced{};
    std::array<int, 256> partialSums{};
    std::array<int, 256> mixedRadix{};
    std::array<int, 256> digits{};
    int zeroChecks = 0;

private:
    int m_lastModulus;
    int m_length;                // bytes of a block
    std::vector<int> m_products; // [v][k-2], v, k = 2..lastModulus+2
    int m_side;
};

} // namespace quantum
