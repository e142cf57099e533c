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
// give with the redundancy check, for any residues: the three top moduli are
// redundant, so a block is good when the number held by the others agrees with
// them (then Garner's three top digits are 0).
class ResidueSystem {
public:
    explicit ResidueSystem(WorkingState &s);

    // residues[2..xy] of the number bytes[0] + bytes[1]*256 + ... (yk bytes).
    void encode(const quint8 *bytes, int *residues) const;

    // The yk bytes of the block whose residues read back are yn[2..xy];
    // false when the redundancy check rejects it.
    bool decode(const int *yn, quint8 *bytes);

private:
    static constexpr int maxModuli = 64;
    static constexpr int maxLimbs = 8;

    int remainder(int value, int i) const;
    bool decodeByGarner(const int *yn, quint8 *bytes);

    WorkingState &m_state;
    int m_xy;
    int m_yk;
    int m_count; // moduli an[2..xy]
    int m_base;  // the moduli that hold the number, an[2..xy-3]
    int m_limbs; // 32-bit limbs of the products below
    std::array<SmallDivisor, maxModuli> m_moduli{};
    std::array<double, maxModuli> m_reciprocal{};
    std::vector<std::uint32_t> m_powers;             // [k][i] = 256^k mod an[i+2]
    std::vector<std::uint8_t> m_scaled;              // [i][r] = r / (P/an[i+2]) mod an[i+2]
    std::vector<std::uint32_t> m_cofactors;          // [limb][i] of P/an[i+2]
    std::array<std::uint32_t, maxLimbs> m_product{}; // P = an[2]*...*an[xy-3]
    std::array<std::array<std::uint32_t, maxModuli>, 3> m_cofactorResidues{};
    std::array<std::uint32_t, 3> m_productResidues{};
    bool m_productsBuilt = false;
};

} // namespace quantum
