#include "encodings/memo_packing.h"

#include "encodings/hex_digits.h"
#include "encodings/line_conversion.h"

namespace quantum {

namespace {

constexpr quint8 notADigit = 0xFF;

// Digit values of the characters below 256: the position in gorsel plus 10
// above "@", minus 52 up to "@". Besides "0".."9" and "A".."F" this makes
// space, "!", '"', "#", "+" and "/" digits too (12, 13, 14, 15, 10, 11).
std::array<quint8, 256> digitValues(const WorkingState &s)
{
    std::array<quint8, 256> values{};
    for (int c = 0; c < 256; ++c) {
        const int position = s.gorme[c];
        const int v = c > 64 ? position + 10 : position - 52;
        values[c] = v >= 0 && v <= 15 ? quint8(v) : notADigit;
    }
    return values;
}

} // namespace

QStringList net(WorkingState &s, const QStringList &lines, int yap)
{
    const auto values = digitValues(s);
    const auto digits = hexDigits(s);

    auto isHexLine = [&](const QString &line) {
        for (QChar c : line)
            if (c.unicode() > 255 || values[c.unicode()] == notADigit)
                return false;
        return true;
    };
    // Every digit character is also a symbol, so a hex line passes this test
    // too; and every symbol lies below U+30B0, the highest code a symbol line
    // may hold.
    auto isSymbolLine = [&](const QString &line) {
        for (QChar c : line)
            if (unsigned(s.fot[c.unicode()]) > 255)
                return false;
        return true;
    };

    auto pack = [&](const QString &line) -> std::optional<QString> {
        if (!isHexLine(line))
            return std::nullopt;
        const qsizetype pairs = line.size() / 2;
        const char16_t *in = codeUnits(line);
        QString out(pairs, Qt::Uninitialized);
        char16_t *o = codeUnits(out);
        for (qsizetype k = 0; k < pairs; ++k, in += 2)
            o[k] = char16_t(s.goksel[16 * values[in[0]] + values[in[1]]] & 0xFFFF);
        return out;
    };
    auto unpack = [&](const QString &line) -> std::optional<QString> {
        if (!isSymbolLine(line))
            return std::nullopt;
        const qsizetype n = line.size();
        const char16_t *in = codeUnits(line);
        QString out(2 * n, Qt::Uninitialized);
        char16_t *o = codeUnits(out);
        for (qsizetype i = 0; i < n; ++i, o += 2) {
            const int v = s.fot[in[i]];
            o[0] = digits[v >> 4];
            o[1] = digits[v & 15];
        }
        return out;
    };
    auto keep = [](const QString &) -> std::optional<QString> { return std::nullopt; };

    switch (yap) {
    case 1:
        return convertLines(s, lines, pack);
    case 2:
        return convertLines(s, lines, unpack);
    default:
        return convertLines(s, lines, keep);
    }
}

} // namespace quantum
