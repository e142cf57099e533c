// Decoding triples on arbitrary lines: a line is decoded exactly when the
// rule accepts it, anything else stays as it was, and decoding undoes
// encoding on every line.

#include "fuzz_input.h"

#include "cipher/alphabets.h"
#include "encodings/radix.h"

#include <optional>

namespace {

using namespace quantum;

// The rule read plainly: every character within "+".."z", and every full triple
// three alphabet positions up to 63 that make a value up to 65535. Zero values
// are dropped, as the memo drops U+0000.
std::optional<QString> decodedByRule(QStringView line)
{
    for (QChar c : line)
        if (c < u'+' || c > u'z')
            return std::nullopt;
    QString decoded;
    for (qsizetype g = 0; g + 3 <= line.size(); g += 3) {
        int value = 0;
        for (qsizetype k = g; k < g + 3; ++k) {
            const int position = alphabets().digitPosition[line[k].unicode()];
            if (position > 63)
                return std::nullopt;
            value = 64 * value + position;
        }
        if (value > 0xFFFF)
            return std::nullopt;
        if (value != 0)
            decoded += QChar(char16_t(value));
    }
    return decoded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = fuzz::linesFromBytes(data, size);

    const Conversion decoding = decodeTriples(lines);
    const QStringList &decoded = decoding.lines;
    fuzz::check(decoded.size() == lines.size(), "decoding keeps the line count");
    qint64 read = 0;
    qint64 written = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        read += lines[i].size();
        if (const auto expected = decodedByRule(lines[i])) {
            fuzz::check(decoded[i] == *expected, "decoding takes an accepted line", lines[i]);
            written += expected->size();
        } else {
            fuzz::check(decoded[i] == lines[i], "decoding keeps a rejected line", lines[i]);
        }
    }
    fuzz::check(decoding.unitsRead == read, "every code unit read is counted");
    fuzz::check(decoding.unitsWritten == written, "the decoded lines are counted");

    const QStringList encoded = encodeTriples(lines).lines;
    fuzz::check(encoded.size() == lines.size(), "encoding keeps the line count");
    const QStringList back = decodeTriples(encoded).lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        fuzz::check(encoded[i].size() == 3 * lines[i].size(), "encoding writes three digits a unit",
                    lines[i]);
        fuzz::check(back[i] == fuzz::stored(lines[i]), "decoding undoes encoding", lines[i]);
    }
    return 0;
}
