#pragma once

#include <cstdint>

namespace quantum {

// Division by a small divisor (below 256) fixed for a whole command, done with
// one multiplication instead of a division; exact for dividends below 2^56.
struct SmallDivisor {
    std::uint32_t divisor = 1;
    std::uint64_t magic = 0;

    SmallDivisor() = default;
    explicit SmallDivisor(std::uint32_t d) : divisor(d), magic(~std::uint64_t(0) / d + 1) {}

    std::uint64_t quotient(std::uint64_t x) const
    {
        return static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * magic) >> 64);
    }
    std::uint32_t remainder(std::uint64_t x) const
    {
        return static_cast<std::uint32_t>(x - quotient(x) * divisor);
    }

    static constexpr std::uint64_t limit = std::uint64_t(1) << 56;
};

} // namespace quantum
