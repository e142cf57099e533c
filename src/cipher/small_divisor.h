#pragma once

#include <cstdint>

namespace quantum {

// Division by a small divisor (below 256) fixed for a whole command, done with
// one multiplication; exact for dividends 0 <= x < 2^27.
struct SmallDivisor {
    std::uint32_t divisor = 1;
    std::uint64_t magic = std::uint64_t(1) << 40;

    SmallDivisor() = default;
    explicit SmallDivisor(std::uint32_t d) : divisor(d), magic((std::uint64_t(1) << 40) / d + 1) {}

    std::uint32_t quotient(std::uint32_t x) const
    {
        return static_cast<std::uint32_t>((x * magic) >> 40);
    }
    std::uint32_t remainder(std::uint32_t x) const { return x - quotient(x) * divisor; }

    static constexpr std::uint32_t limit = std::uint32_t(1) << 27;
};

} // namespace quantum
