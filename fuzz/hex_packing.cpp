// Hexadecimal packing on arbitrary lines. Unpacking turns a line exactly when all its
// characters are symbols, leaves anything else as it was, and packing its
// result gives the line back; packing takes exactly the lines of digit
// characters, and unpacking gives back a line of upper-case hex pairs.

#include "fuzz_input.h"

#include "cipher/alphabets.h"
#include "encodings/hex_packing.h"

#include <optional>
#include <vector>

namespace {

using namespace quantum;

constexpr char16_t highestSymbolCode = 12463;

// The rule read plainly: every character one of the first 256 symbols, with
// a code of at most 12463; each becomes the two hex digits of its index.
std::optional<QString> unpackedByRule(QStringView line)
{
    QString digits;
    for (QChar c : line) {
        const int index = alphabets().symbolPosition[c.unicode()];
        if (index < 0 || index > 255 || c.unicode() > highestSymbolCode)
            return std::nullopt;
        digits += QStringLiteral("%1").arg(index, 2, 16, QChar(u'0')).toUpper();
    }
    return digits;
}

// Digit characters: below 256, with a digit value (the position in the digit
// alphabet plus 10 above "@", minus 52 up to it) of at most 15.
bool isDigitLine(QStringView line)
{
    for (QChar c : line) {
        if (c.unicode() > 255)
            return false;
        const int position = alphabets().digitPosition[c.unicode()];
        const int value = c.unicode() > 64 ? position + 10 : position - 52;
        if (value < 0 || value > 15)
            return false;
    }
    return true;
}

bool isUpperHexPairs(QStringView line)
{
    if (line.size() % 2)
        return false;
    for (QChar c : line)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = fuzz::linesFromBytes(data, size);

    const Conversion unpacking = unpackSymbolLines(lines);
    const QStringList &unpacked = unpacking.lines;
    fuzz::check(unpacked.size() == lines.size(), "unpacking keeps the line count");
    qint64 written = 0;
    std::vector<bool> accepted(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto expected = unpackedByRule(lines[i])) {
            fuzz::check(unpacked[i] == *expected, "unpacking turns a symbol line", lines[i]);
            written += expected->size();
            accepted[i] = true;
        } else {
            fuzz::check(unpacked[i] == lines[i], "unpacking keeps a rejected line", lines[i]);
        }
    }
    fuzz::check(unpacking.unitsWritten == written, "the unpacked lines are counted");

    const QStringList repacked = packHexLines(unpacked).lines;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (accepted[i])
            fuzz::check(repacked[i] == lines[i], "packing undoes unpacking", lines[i]);

    const QStringList packed = packHexLines(lines).lines;
    fuzz::check(packed.size() == lines.size(), "packing keeps the line count");
    const QStringList back = unpackSymbolLines(packed).lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isDigitLine(lines[i])) {
            fuzz::check(packed[i] == lines[i], "packing keeps a rejected line", lines[i]);
            continue;
        }
        fuzz::check(packed[i].size() == lines[i].size() / 2, "packing makes a symbol a pair",
                    lines[i]);
        if (isUpperHexPairs(lines[i]))
            fuzz::check(back[i] == lines[i], "unpacking undoes packing", lines[i]);
    }
    return 0;
}
