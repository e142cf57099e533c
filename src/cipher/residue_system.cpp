/*
 * Finds a block's number from its residues by Chinese remaindering and writes it out as bytes. The
 * constructor builds the tables from the key: all moduli but the last three form the base, whose
 * product P is above any number decoded with them, and the last three only check the result.
 * decode then takes 64-bit sums when the base is small enough, decodeLarge with 32-bit limbs when
 * it is not, and the digit-by-digit decoder when it meets a value below zero.
 */
#include "cipher/residue_system.h"

#include "cipher/key_schedule.h"
#include "cipher/modular_inverse.h"

namespace quantum {

namespace {

template <typename Limbs> void multiply(Limbs &a, std::uint32_t factor)
{
    // Limbs run from the least significant up. A carry out of the last one is dropped, so the
    // product has to fit the array.
    std::uint64_t carry = 0;
    for (auto &limb : a) {
        const std::uint64_t v = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(v);
        carry = v >> 32;
    }
}

// a := a / divisor; returns the remainder.
template <typename Limbs> std::uint32_t divide(Limbs &a, std::uint32_t divisor)
{
    // Goes from the top limb down; the rest stays below the divisor, so each partial quotient fits
    // 32 bits.
    std::uint64_t rest = 0;
    for (auto limb = a.rbegin(); limb != a.rend(); ++limb) {
        const std::uint64_t v = (rest << 32) | *limb;
        *limb = static_cast<std::uint32_t>(v / divisor);
        rest = v % divisor;
    }
    return static_cast<std::uint32_t>(rest);
}

} // namespace

ResidueSystem::ResidueSystem(const Key &key)
    : m_key(key), m_lastModulus(key.lastModulus), m_length(key.length),
      m_count(key.lastModulus - 1), m_base(key.lastModulus - 4), m_words((key.length + 3) / 4)
{
    for (int i = 0; i < m_count; ++i) {
        m_moduli[i] = SmallDivisor(static_cast<std::uint32_t>(key.moduli[i + 2]));
        m_reciprocal[i] = 1.0 / key.moduli[i + 2];
    }

    m_wordPowers.assign(static_cast<std::size_t>(m_count) * m_words, 0);
    for (int i = 0; i < m_count; ++i) {
        std::uint64_t power = 1;
        for (int c = 0; c < m_words; ++c) {
            // This is 2^(32c) mod m, the weight of word c: for m = 7 the row starts 1, 4, 2.
            m_wordPowers[static_cast<std::size_t>(i) * m_words + c] =
                static_cast<std::uint32_t>(power);
            power = (power << 32) % m_moduli[i].divisor;
        }
    }

    Limbs product{};
    product[0] = 1;
    for (int i = 0; i < m_base; ++i)
        multiply(product, m_moduli[i].divisor);
    // Each of the m_base terms t_i * P/m_i is below P, so their sum is below this bound, and limbs
    // enough for the bound are enough for the sum.
    Limbs bound = product;
    multiply(bound, static_cast<std::uint32_t>(m_base));
    m_limbs = maxLimbs;
    while (m_limbs > 1 && bound[m_limbs - 1] == 0)
        --m_limbs;
    // The sum then stays below 2^56, so it also fits the signed 64-bit x in decode.
    m_small = m_limbs <= 2 && bound[1] < (1u << 24);
    m_product = product;
    m_smallProduct = product[0] | std::uint64_t(product[1]) << 32;
    double p = 0;
    for (int l = maxLimbs - 1; l >= 0; --l)
        p = p * 4294967296.0 + product[l];
    m_productReciprocal = 1.0 / p;

    m_cofactors.assign(static_cast<std::size_t>(m_limbs) * m_base, 0);
    m_smallTerms.assign(m_small ? static_cast<std::size_t>(m_base) * 256 : 0, 0);
    m_scaled.assign(static_cast<std::size_t>(m_base) * 256, 0);
    m_lowResidues.assign(static_cast<std::size_t>(m_count) * 256, 0);
    for (int i = 0; i < m_base; ++i) {
        const std::uint32_t m = m_moduli[i].divisor;
        Limbs cofactor = product;
        divide(cofactor, m);
        for (int l = 0; l < m_limbs; ++l)
            m_cofactors[static_cast<std::size_t>(l) * m_base + i] = cofactor[l];
        // divide overwrites its operand, and the cofactor is still needed below. With base moduli
        // 3, 5 and 7 the cofactor of 3 is 35; 35 % 3 is 2, whose inverse is 2, so residue 1 gives
        // t = 2 and the term 70, which is 1 mod 3 and 0 mod 5 and 7.
        Limbs copy = cofactor;
        const int inv = modularInverse(static_cast<int>(divide(copy, m)), int(m));
        for (std::uint32_t r = 0; r < m; ++r)
            m_scaled[static_cast<std::size_t>(i) * 256 + r] =
                static_cast<std::uint8_t>(r * inv % m);
        // Indexed by any value below 256, not only by residues: most read-back
        // values are below 256 and then need no division.
        if (m_small)
            for (std::uint32_t y = 0; y < 256; ++y)
                m_smallTerms[static_cast<std::size_t>(i) * 256 + y] =
                    (y % m) * inv % m * (cofactor[0] | std::uint64_t(cofactor[1]) << 32);
    }
    for (int i = 0; i < m_count; ++i)
        for (std::uint32_t y = 0; y < 256; ++y)
            m_lowResidues[static_cast<std::size_t>(i) * 256 + y] =
                static_cast<std::uint8_t>(y % m_moduli[i].divisor);
    for (int c = 0; c < 3; ++c) {
        std::uint64_t power = 1;
        for (int l = 0; l < maxLimbs; ++l) {
            m_limbPowers[c][l] = static_cast<std::uint32_t>(power);
            power = (power << 32) % m_moduli[m_base + c].divisor;
        }
    }
}

bool ResidueSystem::decode(const int *readBack, quint8 *bytes)
{
    // Each value read back reduced by its modulus, truncating; one below zero
    // takes the digit-by-digit path.
    std::array<std::uint32_t, maxModuli> residue;
    if (!m_small) {
        for (int i = 0; i < m_count; ++i)
            if (!reduce(readBack[i + 2], i, residue[i]))
                return decodeDigitByDigit(readBack, bytes);
        return decodeLarge(residue.data(), bytes);
    }

    // The number is sum t_i * P/m_i - q*P with t_i = (y_i mod m_i) / (P/m_i) mod m_i
    // and q = floor(sum t_i / m_i); here all of it fits 64 bits, and a table
    // holds t_i * P/m_i for every residue.
    // When every value read back is below 256 (Photon, Electron without
    // noise) tables give residues and terms; asking once per block keeps the
    // branch predictable.
    std::uint32_t highest = 0;
    // The combined value is below 256 exactly when each value is. One below zero has its top bit
    // set as unsigned, so it goes to the branch where reduce catches it.
    for (int i = 0; i < m_count; ++i)
        highest |= static_cast<std::uint32_t>(readBack[i + 2]);
    std::array<std::uint32_t, 3> check;
    std::uint64_t sum = 0;
    if (highest < 256) {
        for (int c = 0; c < 3; ++c)
            check[c] = m_lowResidues[static_cast<std::size_t>(m_base + c) * 256 +
                                     static_cast<std::uint32_t>(readBack[m_base + c + 2])];
        for (int i = 0; i < m_base; ++i)
            sum += m_smallTerms[static_cast<std::size_t>(i) * 256 +
                                static_cast<std::uint32_t>(readBack[i + 2])];
    } else {
        for (int c = 0; c < 3; ++c)
            if (!reduce(readBack[m_base + c + 2], m_base + c, check[c]))
                return decodeDigitByDigit(readBack, bytes);
        for (int i = 0; i < m_base; ++i) {
            std::uint32_t r;
            if (!reduce(readBack[i + 2], i, r))
                return decodeDigitByDigit(readBack, bytes);
            sum += m_smallTerms[static_cast<std::size_t>(i) * 256 + r];
        }
    }
    // The floating quotient may be one off either way.
    auto x = static_cast<std::int64_t>(
        sum - static_cast<std::uint64_t>(double(sum) * m_productReciprocal) * m_smallProduct);
    const auto p = static_cast<std::int64_t>(m_smallProduct);
    // With moduli 3, 5, 7 and residues 1, 2, 3 the sum is 70 + 42 + 45 = 157. Quotient 1 gives 52;
    // quotient 0 would leave 157 and quotient 2 would leave -53, and one step of 105 turns either
    // into 52.
    if (x < 0)
        x += p;
    else if (x >= p)
        x -= p;
    // x has to be within 0 to P - 1 before this check, as a P too many would change its remainders
    // by the redundant moduli.
    for (int c = 0; c < 3; ++c)
        if (m_moduli[m_base + c].remainder(std::uint64_t(x)) != check[c])
            return false;
    for (int k = 0; k < m_length; ++k)
        bytes[k] = static_cast<quint8>(std::uint64_t(x) >> (8 * k));
    return true;
}

bool ResidueSystem::decodeLarge(const std::uint32_t *residue, quint8 *bytes) const
{
    std::array<std::uint32_t, maxModuli> t;
    double quotient = 0;
    for (int i = 0; i < m_base; ++i) {
        t[i] = m_scaled[static_cast<std::size_t>(i) * 256 + residue[i]];
        quotient += t[i] * m_reciprocal[i];
    }
    Limbs x{};
    std::uint64_t carry = 0;
    for (int l = 0; l < m_limbs; ++l) {
        const std::uint32_t *cofactor = &m_cofactors[static_cast<std::size_t>(l) * m_base];
        // Each t_i is below 256, so a product is below 2^40 and the sum has room to spare. No
        // carry is left after the last limb, because m_limbs was chosen to hold the bound.
        std::uint64_t sum = carry;
        for (int i = 0; i < m_base; ++i)
            sum += std::uint64_t(t[i]) * cofactor[i];
        x[l] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }

    // The floating quotient may be one off either way; settle it exactly.
    const auto q = static_cast<std::int64_t>(quotient);
    // The shift keeps the sign of v, so a borrow travels up as a negative number. One left after
    // the top limb means the quotient was one too high.
    std::int64_t borrow = 0;
    for (int l = 0; l < m_limbs; ++l) {
        const std::int64_t v = std::int64_t(x[l]) - q * m_product[l] + borrow;
        x[l] = static_cast<std::uint32_t>(v);
        borrow = v >> 32;
    }
    auto addProduct = [&](std::int64_t sign) {
        std::int64_t c = 0;
        for (int l = 0; l < m_limbs; ++l) {
            const std::int64_t v = std::int64_t(x[l]) + sign * m_product[l] + c;
            x[l] = static_cast<std::uint32_t>(v);
            c = v >> 32;
        }
    };
    if (borrow < 0) {
        addProduct(1);
    } else {
        // Starts as true so that an x equal to P is reduced as well, to 0.
        bool atLeastProduct = true;
        for (int l = m_limbs - 1; l >= 0; --l)
            if (x[l] != m_product[l]) {
                atLeastProduct = x[l] > m_product[l];
                break;
            }
        if (atLeastProduct)
            addProduct(-1);
    }

    for (int c = 0; c < 3; ++c) {
        std::uint64_t sum = 0;
        for (int l = 0; l < m_limbs; ++l)
            sum += std::uint64_t(x[l]) * m_limbPowers[c][l];
        if (m_moduli[m_base + c].remainder(sum) != residue[m_base + c])
            return false;
    }
    // Least significant byte first: byte 5 is bits 8 to 15 of limb 1.
    for (int k = 0; k < m_length; ++k)
        bytes[k] = static_cast<quint8>(x[k / 4] >> (8 * (k % 4)));
    return true;
}

// Residues below zero (a damaged block) take the digit-by-digit path, whose
// digit search treats them in its own way.
bool ResidueSystem::decodeDigitByDigit(const int *readBack, quint8 *bytes)
{
    // Built for the first block that needs it and kept for later ones. This changes the object, so
    // threads must not decode on a shared one at the same time.
    if (!m_digitByDigit)
        m_digitByDigit.emplace(m_key, m_lastModulus);
    return m_digitByDigit->decode(readBack, bytes);
}

} // namespace quantum
