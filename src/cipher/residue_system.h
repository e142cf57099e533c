#pragma once

#include "cipher/small_divisor.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

namespace quantum {

struct WorkingState;

// The residue number system of one command (moduli an[2..xy], blocks of yk
// bytes) with tables that make a block's conversion cheap. encode() gives what
// cevs gives; decode() accepts and returns exactly what bnan, ceve and cevy
// give with the redundancy check, for any residues. The three top moduli are
// redundant, so a block is good when the number that the others hold agrees
// with them (Garner's three top digits are then 0): the number comes from one
// sum of precomputed multiples instead of Garner's digit by digit division.
class ResidueSystem {
public:
    explicit ResidueSystem(WorkingState &s);

    // residues[2..xy] of the block whose bytes, least significant first, are
    // packed four to a word (BlockSource's words).
    void encode(const std::uint32_t *words, int *residues) const
    {
        for (int j = 2; j <= m_xy; ++j)
            residues[j] = residue(j, words);
    }

    // The residue modulo an[j] alone.
    int residue(int j, const std::uint32_t *words) const
    {
        const int i = j - 2;
        const std::uint32_t *power = &m_wordPowers[static_cast<std::size_t>(i) * m_words];
        std::uint64_t sum = words[0];
        for (int c = 1; c < m_words; ++c)
            sum += std::uint64_t(words[c]) * power[c];
        return static_cast<int>(m_moduli[i].remainder(sum));
    }

    // The yk bytes of the block whose residues read back are yn[2..xy];
    // false when the redundancy check rejects it.
    bool decode(const int *yn, quint8 *bytes);

private:
    static constexpr int maxModuli = 64;
    static constexpr int maxLimbs = 8;
    static constexpr int maxWords = 8;
    using Limbs = std::array<std::uint32_t, maxLimbs>;

    // residue := value mod an[i+2], truncating; false when that is below zero.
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
    bool decodeByGarner(const int *yn, quint8 *bytes);

    WorkingState &m_state;
    int m_xy;
    int m_yk;
    int m_count;  // moduli an[2..xy]
    int m_base;   // the moduli that hold the number, an[2..xy-3], whose product is P
    int m_words;  // 32-bit words of a block
    int m_limbs;  // 32-bit limbs of the sums below m_base * P
    bool m_small; // those sums fit 56 bits
    std::array<SmallDivisor, maxModuli> m_moduli{};
    std::array<double, maxModuli> m_reciprocal{};
    std::vector<std::uint32_t> m_wordPowers; // [i][c] = 2^(32c) mod an[i+2]
    std::vector<std::uint8_t> m_scaled;      // [i][r] = r / (P/an[i+2]) mod an[i+2]
    std::vector<std::uint32_t> m_cofactors;  // [limb][i] of P/an[i+2]
    // [i][y] = t_i * P/an[i+2] with t_i of y mod an[i+2], y < 256, when m_small
    std::vector<std::uint64_t> m_smallTerms;
    std::vector<std::uint8_t> m_lowResidues; // [i][y] = y mod an[i+2], y < 256
    Limbs m_product{};
    std::uint64_t m_smallProduct = 0;
    double m_productReciprocal = 0;
    std::array<std::array<std::uint32_t, maxLimbs>, 3>
        m_limbPowers{}; // 2^(32l) mod a redundant modulus
    bool m_productsBuilt = false;
};

} // namespace quantum
