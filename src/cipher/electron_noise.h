#pragma once

#include "cipher/local_clock.h"

#include <cstdint>

namespace quantum {

// The running value t of the blocks (the state's byte sum plus the key's last
// modulus plus one) and the sum of the residues written so far, which only
// grow, with their remainders kept up to date so that the noise needs no
// 64-bit division.
struct RunningSums {
    RunningSums(std::uint64_t t, std::uint64_t residues)
        : t(t), residues(residues), t213(static_cast<std::uint32_t>(t % 213)),
          t31(static_cast<std::uint32_t>(t % 31)),
          residues213(static_cast<std::uint32_t>(residues % 213))
    {
    }
    void addToT(std::uint32_t x)
    {
        t += x;
        t213 = (t213 + x) % 213;
        t31 = (t31 + x) % 31;
    }
    void addToResidues(std::uint32_t x)
    {
        residues += x;
        residues213 = (residues213 + x) % 213;
    }

    // tk mod 213 before a block's first residue: (t*offset + 7 + residues) mod 213.
    std::uint32_t blockStart(std::uint32_t offset) const
    {
        return (t213 * offset + 7 + residues213) % 213;
    }
    // The clock's share plus 2t, mod 31: what every residue of the block adds to ek.
    std::uint32_t late(std::uint32_t clockShare) const { return (clockShare + 2 * t31) % 31; }

    std::uint64_t t;
    std::uint64_t residues;
    std::uint32_t t213, t31, residues213;
};

// (xint*123 + date) mod 31, the clock's share of the Electron noise, worked
// out again only when the clock reading changes.
class ClockShare {
public:
    std::uint32_t of(const Moment &now)
    {
        if (now.days != m_days || now.dayFraction != m_dayFraction || !m_known) {
            m_days = now.days;
            m_dayFraction = now.dayFraction;
            m_known = true;
            const auto xint = static_cast<std::uint64_t>(now.dayFraction * 1000000);
            m_share = static_cast<std::uint32_t>(
                (xint * 123 + static_cast<std::uint64_t>(now.days)) % 31);
        }
        return m_share;
    }

private:
    qint64 m_days = 0;
    double m_dayFraction = 0;
    bool m_known = false;
    std::uint32_t m_share = 0;
};

} // namespace quantum
