#pragma once

#include <array>
#include <cstdint>

namespace quantum {

// The character sets the ciphertexts and the radix encodings write with.
// Built once, read-only afterwards, shared by every thread.
struct Alphabets {
    // Every code point U+0000..U+00FF once: the 64 Base64 digits first (A-Z,
    // a-z, 0-9, +, /), then the other printable ones, the controls last.
    // Entries from 256 on are 0.
    std::array<char16_t, 513> digit{};
    // The position of each code point below 256 in `digit`; 0 elsewhere.
    std::array<char16_t, 513> digitPosition{};
    // 256 symbols of many scripts for packed hexadecimal: the first 96
    // digits, Turkish letters, Cyrillic pairs, hiragana, Telugu; then Arabic
    // presentation forms up to entry 423, which no text uses. 0 beyond.
    std::array<int, 513> symbol{};
    // The position of a code unit among symbol[0..255], or -1.
    std::array<std::int16_t, 65537> symbolPosition{};
};

const Alphabets &alphabets();

// The 64 Base64 digits, the first of the digit alphabet, for code that needs
// them at compile time.
inline constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The hexadecimal digit a character stands for, by its position in the digit
// alphabet: 0..15 for "0".."9" and "A".."F", and for a few other characters
// too (space, "!", '"', "#", "+", "/"), which only the packing of hexadecimal
// lines accepts; any other value means no digit (-1 from U+0100 on).
int hexDigitValue(char16_t c);

// "0".."9" and "A".."F", as the digit alphabet holds them.
const std::array<char16_t, 16> &hexDigits();

} // namespace quantum
