/*
 * Builds the digit and symbol tables together with their reverse lookups, and derives the
 * hexadecimal digits from them. The tables are built on the first call of alphabets() and shared
 * by reference afterwards. buildDigits has to run before buildSymbols, which copies the first 96
 * digits.
 */
#include "cipher/alphabets.h"

#include <algorithm>

namespace quantum {

namespace {

// Both ends belong to the run, so a single character has first equal to last.
struct Run {
    char16_t first;
    char16_t last;
};

// Base64 digits first, then the rest of U+0000..U+00FF with the controls last.
constexpr Run digitRuns[] = {
    {0x41, 0x5A}, {0x61, 0x7A}, {0x30, 0x39}, {0x2B, 0x2B}, {0x2F, 0x2F}, {0x20, 0x2A},
    {0x2C, 0x2E}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0xFF}, {0x00, 0x1F},
};

constexpr char16_t turkishLetters[] = {0x011E, 0x011F, 0x0131, 0x0130, 0x00D6,
                                       0x00F6, 0x015E, 0x015F, 0x00DC, 0x00FC};

// Where the digits "0".."9" and "A" stand in the digit alphabet.
constexpr int positionOfZero = 52;
// Both positions follow from the order of digitRuns and must change with it: two runs of 26
// letters put "0" at 52.
constexpr int positionOfA = 0;

void buildDigits(Alphabets &a)
{
    int d = 0;
    for (const Run &run : digitRuns)
        for (int c = run.first; c <= run.last; ++c)
            a.digit[d++] = static_cast<char16_t>(c);
    for (d = 0; d < 256; ++d)
        a.digitPosition[a.digit[d]] = static_cast<char16_t>(d);
}

void buildSymbols(Alphabets &a)
{
    int p = 0;
    for (int i = 0; i < 96; ++i)
        a.symbol[p++] = a.digit[i];
    for (char16_t c : turkishLetters)
        a.symbol[p++] = c;
    // Cyrillic capital/small pairs: А..Д, then Ё, then Ж..Я (Е is left out).
    auto cyrillicPair = [&](int capital, int small) {
        a.symbol[p++] = capital;
        a.symbol[p++] = small;
    };
    for (int c = 0x0410; c <= 0x0414; ++c)
        cyrillicPair(c, c + 0x20);
    // This pair is 0x50 apart, not 0x20 like the others, so it cannot be part of a loop.
    cyrillicPair(0x0401, 0x0451);
    for (int c = 0x0416; c <= 0x042F; ++c)
        cyrillicPair(c, c + 0x20);
    for (int c = 0x304B; c <= 0x3087; ++c)
        a.symbol[p++] = c;
    // The entries before this take up 231 places, so only the first 25 of these, up to U+0C1D,
    // fall within the 256 that get a position.
    for (int c = 0x0C05; c <= 0x0C63; ++c)
        a.symbol[p++] = c;
    for (int c = 0xFE8E; c <= 0xFEEF; ++c)
        a.symbol[p++] = c;

    // Zero is the position of "A", so code units that are no symbol need a different mark.
    std::fill(a.symbolPosition.begin(), a.symbolPosition.end(), -1);
    for (int i = 0; i < 256; ++i)
        a.symbolPosition[a.symbol[i]] = static_cast<std::int16_t>(i);
}

} // namespace

const Alphabets &alphabets()
{
    static const Alphabets built = [] {
        Alphabets a;
        buildDigits(a);
        buildSymbols(a);
        return a;
    }();
    return built;
}

int hexDigitValue(char16_t c)
{
    // Without this, U+0100 would find a 0 in the table and pass for "A", and units above U+0200
    // would index past its end.
    if (c > 0xFF)
        return -1;
    const int position = alphabets().digitPosition[c];
    // "F" is at position 5 and gives 15, "9" at 61 gives 9; "G" gives 16, which callers must take
    // as no digit.
    return c > u'@' ? position - positionOfA + 10 : position - positionOfZero;
}

const std::array<char16_t, 16> &hexDigits()
{
    static const std::array<char16_t, 16> digits = [] {
        std::array<char16_t, 16> d{};
        for (int v = 0; v < 16; ++v)
            d[v] = v < 10 ? alphabets().digit[positionOfZero + v]
                          : alphabets().digit[positionOfA + v - 10];
        return d;
    }();
    return digits;
}

} // namespace quantum
