#pragma once

#include "cipher/local_clock.h"

#include <cstdint>

namespace quantum {

// The clock's share of Photon's noise: (xint + 1460 + date) mod 71 of tk, and
// xint mod 11 of eda, with xint the time of day in units of 8.64 ms.
struct PhotonClock {
    std::uint32_t base;
    std::uint32_t xint11;
};

inline PhotonClock photonClock(const Moment &now)
{
    const auto xint = static_cast<std::uint64_t>(now.dayFraction * 10000000);
    return {static_cast<std::uint32_t>(
                (xint % 71 + 1460 + static_cast<std::uint64_t>(now.days) % 71) % 71),
            static_cast<std::uint32_t>(xint % 11)};
}

} // namespace quantum
