#pragma once

#include "cipher/key_schedule.h"
#include "cipher/mixed_radix.h"
#include "cipher/small_divisor.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quantum {

// The residue number system of one command (the key's moduli 2..lastModulus,
// blocks of the key's length in bytes) with tables that make a block's
// conversion cheap. decode() accepts and returns exactly what the
// digit-by-digit decoder gives with the redundancy check, for any residues.
// The three top moduli are redundant, so a block is good when the number that
// the others hold agrees with them (Garner's three top digits are then 0): the
// number comes from one sum of precomputed multiples instead of Garner's digit
// by digit division.
class ResidueSystem {
public:
    explicit ResidueSystem(const Key &key);

    // residues[2..lastModulus] of the block whose bytes, least significant
    // first, are packed four to a word (BlockSource's words).
    void encode(const std::uint32_t *words, int *residues) const
    {
        for (int j = 2; j <= m_lastModulus; ++j)
            residues[j] = residue(j, words);
    }

    // The residue modulo moduli[j] alone.
    int residue(int j, const std::uint32_t *words) const
    {
        const int i = j - 2;
        const std::uint32_t *power = &m_wordPowers[static_cast<std::size_t>(i) * m_words];
        std::uint64_t sum = words[0];
        for (int c = 1; c < m_words; ++c)
            sum += std::uint64_t(words[c]) * power[c];
        return static_cast<int>(m_moduli[i].remainder(sum));
    }

    // The bytes of the block whose residues read back are
    // readBack[2..lastModulus]; false when the redundancy check rejects it.
    bool decode(const int *readBack, quint8 *bytes);

private:
    static constexpr int maxModuli = 64;
    static constexpr int maxLimbs = 8;
    static constexpr int maxWords = 8;
    using Limbs = std::array<std::uint32_t, maxLimbs>;

    // residue := value mod moduli[i+2], truncating; false when that is below zero.
    bool reduce(int value, int i, std::uint32_t &residue) const
    {
        if (value >= 0) {
            residue = m_moduli[i].remainder(std::uint64_t(value));
            return true;
        }
        residue = 0;
        return value % static_cast<int>(m_moduli[i].divisor) == 0;
    }
    bool decodeLarge(const std::uint32_t *residue, quint8 *bytes) const;
    bool decodeDigitByDigit(const int *readBack, quint8 *bytes);

    Key m_key;
    int m_lastModulus;
    int m_length; // bytes of a block
    int m_count;  // moduli 2..lastModulus
    int m_base;   // the moduli that hold the number, 2..lastModulus-3, whose product is P
    int m_words;  // 32-bit words of a block
    int m_limbs;  // 32-bit limbs of the sums below m_base * P
    bool m_small; // those sums fit 56 bits
    std::array<SmallDivisor, maxModuli> m_moduli{};
    std::array<double, maxModuli> m_reciprocal{};
    std::vector<std::uint32_t> m_wordPowers; // [i][c] = 2^(32c) mod m_i
    std::vector<std::uint8_t> m_scaled;      // [i][r] = r / (P/m_i) mod m_i, m_i = moduli[i+2]
    std::vector<std::uint32_t> m_cofactors;  // [limb][i] of P/m_i
    // [i][y] = t_i * P/m_i with t_i of y mod m_i, y < 256, when m_small
    std::vector<std::uint64_t> m_smallTerms;
    std::vector<std::uint8_t> m_lowResidues; // [i][y] = y mod m_i, y < 256
    Limbs m_product{};
    std::uint64_t m_smallProduct = 0;
    double m_productReciprocal = 0;
    std::array<std::array<std::uint32_t, maxLimbs>, 3>
        m_limbPowers{};                              // 2^(32l) mod a redundant modulus
    std::optional<MixedRadixDecoder> m_digitByDigit; // built when first needed
};

} // namespace quantum
