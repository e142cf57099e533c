#pragma once

#include "cipher/working_state.h"

#include <array>

namespace quantum {

// The sixteen hexadecimal digits as the digit alphabet holds them: "0".."9"
// at positions 52..61 of gorsel, "A".."F" at 0..5.
inline std::array<char16_t, 16> hexDigits(const WorkingState &s)
{
    std::array<char16_t, 16> digits{};
    for (int d = 0; d < 16; ++d)
        digits[d] = d < 10 ? s.gorsel[52 + d] : s.gorsel[d - 10];
    return digits;
}

} // namespace quantum
