#include "cipher/residue_system.h"

#include "cipher/digit_groups.h"
#include "cipher/working_state.h"

#include <cmath>

namespace quantum {

namespace {

using Limbs = std::array<std::uint32_t, 8>;

// a := a * factor, a number of `limbs` 32-bit limbs.
void multiply(Limbs &a, std::uint32_t factor, int limbs)
{
    std::uint64_t carry = 0;
    for (int l = 0; l < limbs; ++l) {
        const std::uint64_t v = std::uint64_t(a[l]) * factor + carry;
        a[l] = static_cast<std::uint32_t>(v);
        carry = v >> 32;
    }
}

// a / divisor, leaving the remainder.
std::uint32_t divide(Limbs &a, std::uint32_t divisor, int limbs)
{
    std::uint64_t rest = 0;
    for (int l = limbs - 1; l >= 0; --l) {
        const std::uint64_t v = (rest << 32) | a[l];
        a[l] = static_cast<std::uint32_t>(v / divisor);
        rest = v % divisor;
    }
    return static_cast<std::uint32_t>(rest);
}

std::uint32_t remainderOf(const Limbs &a, std::uint32_t divisor, int limbs)
{
    Limbs copy = a;
    return divide(copy, divisor, limbs);
}

int inverse(int x, int m)
{
    for (int z = 1; z < m; ++z)
        if (z * x % m == 1)
            return z;
    return 0;
}

} // namespace

ResidueSystem::ResidueSystem(WorkingState &s)
    : m_state(s), m_xy(s.xy), m_yk(s.yk), m_count(s.xy - 1), m_base(s.xy - 4)
{
    for (int i = 0; i < m_count; ++i) {
        const auto m = static_cast<std::uint32_t>(s.an[i + 2]);
        m_moduli[i] = SmallDivisor(m);
        m_reciprocal[i] = 1.0 / m;
    }

    m_powers.assign(static_cast<std::size_t>(m_yk) * m_count, 0);
    for (int i = 0; i < m_count; ++i) {
        std::uint32_t power = 1 % m_moduli[i].divisor;
        for (int k = 0; k < m_yk; ++k) {
            m_powers[static_cast<std::size_t>(k) * m_count + i] = power;
            power = power * 256 % m_moduli[i].divisor;
        }
    }

    // P and the cofactors P/an[i], with room for the sums of up to m_base of them.
    Limbs product{};
    product[0] = 1;
    for (int i = 0; i < m_base; ++i)
        multiply(product, m_moduli[i].divisor, maxLimbs);
    Limbs bound = product;
    multiply(bound, static_cast<std::uint32_t>(m_base), maxLimbs);
    m_limbs = maxLimbs;
    while (m_limbs > 1 && bound[m_limbs - 1] == 0)
        --m_limbs;
    for (int l = 0; l < maxLimbs; ++l)
        m_product[l] = product[l];

    m_cofactors.assign(static_cast<std::size_t>(m_limbs) * m_base, 0);
    m_scaled.assign(static_cast<std::size_t>(m_base) * 256, 0);
    for (int i = 0; i < m_base; ++i) {
        const std::uint32_t m = m_moduli[i].divisor;
        Limbs cofactor = product;
        divide(cofactor, m, m_limbs);
        for (int l = 0; l < m_limbs; ++l)
            m_cofactors[static_cast<std::size_t>(l) * m_base + i] = cofactor[l];
        const int inv = inverse(static_cast<int>(remainderOf(cofactor, m, m_limbs)), int(m));
        for (std::uint32_t r = 0; r < m; ++r)
            m_scaled[static_cast<std::size_t>(i) * 256 + r] =
                static_cast<std::uint8_t>(r * inv % m);
        for (int c = 0; c < 3; ++c)
            m_cofactorResidues[c][i] = remainderOf(cofactor, m_moduli[m_base + c].divisor, m_limbs);
    }
    for (int c = 0; c < 3; ++c)
        m_productResidues[c] = remainderOf(product, m_moduli[m_base + c].divisor, m_limbs);
}

void ResidueSystem::encode(const quint8 *bytes, int *residues) const
{
    std::array<std::uint32_t, maxModuli> sum{};
    for (int k = 0; k < m_yk; ++k) {
        const std::uint32_t b = bytes[k];
        const std::uint32_t *row = &m_powers[static_cast<std::size_t>(k) * m_count];
        for (int i = 0; i < m_count; ++i)
            sum[i] += b * row[i];
    }
    for (int i = 0; i < m_count; ++i)
        residues[i + 2] = static_cast<int>(m_moduli[i].remainder(sum[i]));
}

// yn mod an[i+2], truncating as the classic routine does (negative for a
// negative yn that the modulus does not divide).
int ResidueSystem::remainder(int value, int i) const
{
    if (value >= 0 && static_cast<std::uint32_t>(value) < SmallDivisor::limit)
        return static_cast<int>(m_moduli[i].remainder(static_cast<std::uint32_t>(value)));
    return value % static_cast<int>(m_moduli[i].divisor);
}

bool ResidueSystem::decode(const int *yn, quint8 *bytes)
{
    std::array<int, maxModuli> residue;
    for (int i = 0; i < m_count; ++i) {
        residue[i] = remainder(yn[i + 2], i);
        if (residue[i] < 0)
            return decodeByGarner(yn, bytes);
    }

    // X = sum t_i * P/an[i] - q*P with t_i = bn[i] / (P/an[i]) mod an[i],
    // q = floor(sum t_i / an[i]).
    std::array<std::uint32_t, maxModuli> t;
    double quotient = 0;
    for (int i = 0; i < m_base; ++i) {
        t[i] = m_scaled[static_cast<std::size_t>(i) * 256 + residue[i]];
        quotient += t[i] * m_reciprocal[i];
    }
    Limbs x{};
    std::uint64_t carry = 0;
    for (int l = 0; l < m_limbs; ++l) {
        const std::uint32_t *row = &m_cofactors[static_cast<std::size_t>(l) * m_base];
        std::uint64_t sum = carry;
        for (int i = 0; i < m_base; ++i)
            sum += std::uint64_t(t[i]) * row[i];
        x[l] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }

    // The floating estimate of q may be off by one either way; settle it exactly.
    auto q = static_cast<std::int64_t>(quotient);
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
        --q;
    } else {
        bool atLeastProduct = true;
        for (int l = m_limbs - 1; l >= 0; --l)
            if (x[l] != m_product[l]) {
                atLeastProduct = x[l] > m_product[l];
                break;
            }
        if (atLeastProduct) {
            addProduct(-1);
            ++q;
        }
    }

    for (int c = 0; c < 3; ++c) {
        const SmallDivisor &modulus = m_moduli[m_base + c];
        std::uint32_t sum =
            modulus.divisor * 512 - static_cast<std::uint32_t>(q) * m_productResidues[c];
        for (int i = 0; i < m_base; ++i)
            sum += t[i] * m_cofactorResidues[c][i];
        if (modulus.remainder(sum) != static_cast<std::uint32_t>(residue[m_base + c]))
            return false;
    }
    for (int k = 0; k < m_yk; ++k)
        bytes[k] = static_cast<quint8>(x[k / 4] >> (8 * (k % 4)));
    return true;
}

// Residues below zero (a damaged block) take the classic path, whose digit
// search treats them in its own way.
bool ResidueSystem::decodeByGarner(const int *yn, quint8 *bytes)
{
    WorkingState &s = m_state;
    if (!m_productsBuilt) {
        hkon(s, m_xy + 1);
        m_productsBuilt = true;
    }
    for (int i = 2; i <= m_xy; ++i)
        s.yn[i] = yn[i];
    s.yn[m_xy + 1] = 0;
    s.kontrol = 0;
    bnan(s, m_xy + 1);
    ceve(s, m_xy + 1);
    cevy(s, 256, m_xy);
    if (s.kontrol < 3)
        return false;
    for (int k = 0; k < m_yk; ++k)
        bytes[k] = static_cast<quint8>(s.un[k + 2]);
    return true;
}

} // namespace quantum
