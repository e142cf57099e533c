/*
 * Re-encodes lines as digit triples or hexadecimal pairs and back. Each conversion builds its
 * lookup table once per call, then hands convertLines a function that handles one line through the
 * arena. The decoders look up and write without stopping, gather flag bits from the table on the
 * way, and judge the line only at its end; encodeHex tests its line beforehand, and encodeTriples
 * takes every line.
 */
#include "encodings/radix.h"

#include "cipher/alphabets.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quantum {

namespace {

// Decoding tables cover every code unit, so the inner loops index without a
// range test; flag bits above the digit value mark what a line may not hold.
using DecodeTable = std::vector<quint8>;

// Triple digits end at 63 and hexadecimal digits at 15, so each table's flags lie above its values
// and survive when entries are or-ed together.
constexpr quint8 notADigit = 0x40;   // inside "+".."z" but not a Base64 digit
constexpr quint8 outOfRange = 0x80;  // outside "+".."z"
constexpr quint8 notHexDigit = 0x10; // anything but "0".."9" and "A".."F"

DecodeTable tripleDigitTable()
{
    // Both flags are set by default, so such a character fails inside a triple and also among the
    // leftover characters, where only outOfRange counts.
    DecodeTable table(0x10000, outOfRange | notADigit);
    for (int c = '+'; c <= 'z'; ++c) {
        const int position = alphabets().digitPosition[c];
        table[c] = position <= 63 ? quint8(position) : notADigit;
    }
    return table;
}

DecodeTable hexDigitTable()
{
    // Only the sixteen digits themselves lose the flag; lower-case letters keep it.
    DecodeTable table(0x10000, notHexDigit);
    const auto &digits = hexDigits();
    for (int d = 0; d < 16; ++d)
        table[digits[d]] = quint8(d);
    return table;
}

// Accepts all of U+0020..U+00FF, control codes such as U+007F included, despite the name.
bool allLatin1Printable(const char16_t *in, qsizetype n)
{
    // Branch-free blocks of a fixed size, which the compiler turns into
    // vector code, so the test runs at memory speed.
    constexpr int block = 32;
    unsigned outside = 0;
    qsizetype i = 0;
    for (; i + block <= n; i += block) {
        unsigned inBlock = 0;
        // The unsigned subtraction wraps below 0x20, so one comparison checks both ends: 0xFF
        // gives 0xDF and passes, 0x1F gives 0xFFFFFFFF and fails.
        for (int k = 0; k < block; ++k)
            inBlock |= unsigned(in[i + k] - 0x20u) > 0xDFu;
        outside |= inBlock;
    }
    // The last units, fewer than a block, take the same test one by one.
    for (; i < n; ++i)
        outside |= unsigned(in[i] - 0x20u) > 0xDFu;
    return outside == 0;
}

} // namespace

Conversion encodeTriples(const QStringList &lines)
{
    std::array<char16_t, 64> digits{};
    std::copy_n(alphabets().digit.begin(), 64, digits.begin());
    return convertLines(lines,
                        [&](const QString &line, LineArena &arena) -> std::optional<QString> {
                            const qsizetype n = line.size();
                            const char16_t *in = codeUnits(line);
                            char16_t *o = arena.start(3 * n);
                            for (qsizetype i = 0; i < n; ++i, o += 3) {
                                // Sixteen bits split into 4, 6 and 6: U+0416 is 1046, which gives
                                // the digits at positions 0, 16 and 22, as 16 * 64 + 22 = 1046.
                                const unsigned t = in[i];
                                o[0] = digits[t >> 12];
                                o[1] = digits[(t >> 6) & 63];
                                o[2] = digits[t & 63];
                            }
                            return arena.finish(3 * n);
                        });
}

Conversion decodeTriples(const QStringList &lines)
{
    const DecodeTable table = tripleDigitTable();
    return convertLines(
        lines, [&](const QString &line, LineArena &arena) -> std::optional<QString> {
            const qsizetype n = line.size();
            const qsizetype triples = n / 3;
            const char16_t *in = codeUnits(line);
            const char16_t *end = in + n;
            // An upper bound, as dropped zeros make the result shorter.
            const qsizetype most = triples;
            char16_t *o = arena.start(most);
            qsizetype written = 0;
            unsigned bad = 0;
            for (qsizetype g = 0; g < triples; ++g, in += 3) {
                // With p1 at 15 the largest value is 61440 + 4032 + 63 = 65535; 16 would already
                // give 65536, and it sets a bit of 0xF0, as both flags do.
                const unsigned p1 = table[in[0]], p2 = table[in[1]], p3 = table[in[2]];
                // p1 above 15 would make a value above 65535.
                bad |= (p1 & 0xF0) | ((p2 | p3) & (outOfRange | notADigit));
                const char16_t v = char16_t((p1 << 12) | (p2 << 6) | p3);
                // Stored in any case, but the position moves on only for a non-zero value, so the
                // next value overwrites a zero without a branch.
                o[written] = v;
                written += v != 0; // the text area drops U+0000
            }
            // One or two characters at most. A space here refuses the line, while a line holding
            // just "A" is taken and becomes empty.
            for (; in != end; ++in) // ignored, yet still within "+".."z"
                bad |= table[*in] & outOfRange;
            // What a refused line left in the arena is never finished, and convertLines keeps the
            // original line.
            if (bad)
                return std::nullopt;
            return arena.finish(written);
        });
}

Conversion encodeHex(const QStringList &lines)
{
    const auto &digits = hexDigits();
    std::array<std::array<char16_t, 2>, 256> pairs{};
    for (int t = 0; t < 256; ++t)
        pairs[t] = {digits[t >> 4], digits[t & 15]};
    return convertLines(lines,
                        [&](const QString &line, LineArena &arena) -> std::optional<QString> {
                            const qsizetype n = line.size();
                            const char16_t *in = codeUnits(line);
                            // Must precede the loop below, since pairs has entries only for units
                            // up to 255.
                            if (!allLatin1Printable(in, n))
                                return std::nullopt;
                            const qsizetype most = 2 * n;
                            char16_t *o = arena.start(most);
                            // Copies both digits of a unit at once: 0xE9 becomes "E9".
                            for (qsizetype i = 0; i < n; ++i, o += 2)
                                std::memcpy(o, pairs[in[i]].data(), sizeof(pairs[0]));
                            return arena.finish(most);
                        });
}

Conversion decodeHex(const QStringList &lines)
{
    const DecodeTable table = hexDigitTable();
    return convertLines(lines,
                        [&](const QString &line, LineArena &arena) -> std::optional<QString> {
                            const qsizetype n = line.size();
                            const qsizetype pairs = n / 2;
                            const char16_t *in = codeUnits(line);
                            const qsizetype most = pairs;
                            char16_t *o = arena.start(most);
                            qsizetype written = 0;
                            unsigned bad = 0;
                            for (qsizetype k = 0; k < pairs; ++k, in += 2) {
                                // "41" gives 4 and 1, so 4 * 16 + 1 = 65, the letter "A". A
                                // flagged entry spoils the value, but the line is then refused.
                                const unsigned high = table[in[0]], low = table[in[1]];
                                bad |= high | low;
                                const char16_t v = char16_t((high << 4) | low);
                                o[written] = v;
                                written += v != 0; // the text area drops U+0000
                            }
                            // The unpaired character is not decoded but must be a digit: "41F"
                            // becomes "A", and "41G" is left.
                            if (n % 2)
                                bad |= table[*in];
                            // The mask is needed because bad has also collected the bits of valid
                            // digits.
                            if (bad & notHexDigit)
                                return std::nullopt;
                            return arena.finish(written);
                        });
}

} // namespace quantum
