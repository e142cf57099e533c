/*
 * Turns pairs of hexadecimal digits into single symbols and back, with the tables of alphabets().
 * Both directions run through convertLines and test the whole line before writing any of it, so a
 * line is converted in full or kept. The same tests keep the digit values and symbol positions in
 * the loops within the tables they index.
 */
#include "encodings/hex_packing.h"

#include "cipher/alphabets.h"

#include <array>

namespace quantum {

namespace {

constexpr quint8 notADigit = 0xFF;

// Digit values of the characters below 256. Besides "0".."9" and "A".."F"
// the rule makes space, "!", '"', "#", "+" and "/" digits too (12, 13, 14,
// 15, 10, 11).
std::array<quint8, 256> digitValues()
{
    std::array<quint8, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const int v = hexDigitValue(static_cast<char16_t>(c));
        values[c] = v >= 0 && v <= 15 ? quint8(v) : notADigit;
    }
    return values;
}

bool isHexLine(const std::array<quint8, 256> &values, const QString &line)
{
    // The range test must come first, as the table has only 256 entries.
    for (QChar c : line)
        if (c.unicode() > 255 || values[c.unicode()] == notADigit)
            return false;
    return true;
}

// Every digit character is also a symbol, so a hex line passes this test too;
// and every symbol lies below U+30B0, the highest code a symbol line may hold.
bool isSymbolLine(const QString &line)
{
    // The cast to unsigned makes a negative position fail the test along with those above 255.
    const auto &position = alphabets().symbolPosition;
    for (QChar c : line)
        if (unsigned(position[c.unicode()]) > 255)
            return false;
    return true;
}

} // namespace

Conversion packHexLines(const QStringList &lines)
{
    const auto values = digitValues();
    const auto &symbol = alphabets().symbol;
    return convertLines(
        lines, [&](const QString &line, LineArena &arena) -> std::optional<QString> {
            if (!isHexLine(values, line))
                return std::nullopt;
            // "A1B" has one pair: the "B" must still pass isHexLine but adds nothing to the
            // result.
            const qsizetype pairs = line.size() / 2;
            const char16_t *in = codeUnits(line);
            const qsizetype most = pairs;
            char16_t *o = arena.start(most);
            // "A1" has the values 10 and 1 and so becomes symbol 16 * 10 + 1 = 161.
            for (qsizetype k = 0; k < pairs; ++k, in += 2)
                o[k] = char16_t(symbol[16 * values[in[0]] + values[in[1]]] & 0xFFFF);
            return arena.finish(most);
        });
}

Conversion unpackSymbolLines(const QStringList &lines)
{
    const auto &digits = hexDigits();
    const auto &position = alphabets().symbolPosition;
    return convertLines(lines,
                        [&](const QString &line, LineArena &arena) -> std::optional<QString> {
                            if (!isSymbolLine(line))
                                return std::nullopt;
                            const qsizetype n = line.size();
                            const char16_t *in = codeUnits(line);
                            const qsizetype most = 2 * n;
                            char16_t *o = arena.start(most);
                            for (qsizetype i = 0; i < n; ++i, o += 2) {
                                // At most 255 after isSymbolLine, so both halves index the sixteen
                                // digits: 161 gives 10 and 1, written as "A1".
                                const int v = position[in[i]];
                                o[0] = digits[v >> 4];
                                o[1] = digits[v & 15];
                            }
                            return arena.finish(most);
                        });
}

} // namespace quantum
