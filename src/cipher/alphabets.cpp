#include "cipher/alphabets.h"

#include "cipher/working_state.h"

#include <algorithm>

namespace quantum {

namespace {

struct Run {
    char16_t first;
    char16_t last;
};

// Base64 digits first, then the rest of U+0000..U+00FF with the controls last.
constexpr Run gorselRuns[] = {
    {0x41, 0x5A}, {0x61, 0x7A}, {0x30, 0x39}, {0x2B, 0x2B}, {0x2F, 0x2F}, {0x20, 0x2A},
    {0x2C, 0x2E}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0xFF}, {0x00, 0x1F},
};

constexpr char16_t turkishLetters[] = {0x011E, 0x011F, 0x0131, 0x0130, 0x00D6,
                                       0x00F6, 0x015E, 0x015F, 0x00DC, 0x00FC};

} // namespace

void bak(WorkingState &s)
{
    int d = 0;
    for (const Run &run : gorselRuns)
        for (int c = run.first; c <= run.last; ++c)
            s.gorsel[d++] = static_cast<char16_t>(c);
    for (d = 0; d < 256; ++d)
        s.gorme[s.gorsel[d]] = static_cast<char16_t>(d);
}

void foton(WorkingState &s)
{
    int p = 0;
    for (int i = 0; i < 96; ++i)
        s.goksel[p++] = s.gorsel[i];
    for (char16_t c : turkishLetters)
        s.goksel[p++] = c;
    // Cyrillic capital/small pairs: А..Д, then Ё, then Ж..Я (Е is left out).
    auto cyrillicPair = [&](int capital, int small) {
        s.goksel[p++] = capital;
        s.goksel[p++] = small;
    };
    for (int c = 0x0410; c <= 0x0414; ++c)
        cyrillicPair(c, c + 0x20);
    cyrillicPair(0x0401, 0x0451);
    for (int c = 0x0416; c <= 0x042F; ++c)
        cyrillicPair(c, c + 0x20);
    for (int c = 0x304B; c <= 0x3087; ++c)
        s.goksel[p++] = c;
    for (int c = 0x0C05; c <= 0x0C63; ++c)
        s.goksel[p++] = c;
    for (int c = 0xFE8E; c <= 0xFEEF; ++c)
        s.goksel[p++] = c;

    std::fill(s.fot.begin(), s.fot.end(), -1);
    for (int i = 0; i < 256; ++i)
        s.fot[s.goksel[i]] = i;
}

} // namespace quantum
