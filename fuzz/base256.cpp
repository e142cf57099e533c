// base256 on arbitrary lines: a line is decoded exactly when the rule accepts
// it, anything else stays as it was, and base256 undoes base64 on every line.

#include "fuzz_input.h"

#include "cipher/working_state.h"
#include "encodings/radix.h"

#include <optional>

namespace {

using namespace quantum;

// The rule read plainly: every character within "+".."z", and every full triple
// three alphabet positions up to 63 that make a value up to 65535. Zero values
// are dropped, as the memo drops U+0000.
std::optional<QString> decodedByRule(const WorkingState &s, QStringView line)
{
    for (QChar c : line)
        if (c < u'+' || c > u'z')
            return std::nullopt;
    QString decoded;
    for (qsizetype g = 0; g + 3 <= line.size(); g += 3) {
        int value = 0;
        for (qsizetype k = g; k < g + 3; ++k) {
            const int position = s.gorme[line[k].unicode()];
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
    WorkingState &s = fuzz::builtState();
    const QStringList lines = fuzz::linesFromBytes(data, size);

    const QStringList decoded = base256(s, lines);
    fuzz::check(decoded.size() == lines.size(), "base256 keeps the line count");
    qint64 read = 0;
    qint64 written = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        read += lines[i].size();
        if (const auto expected = decodedByRule(s, lines[i])) {
            fuzz::check(decoded[i] == *expected, "base256 decodes an accepted line", lines[i]);
            written += expected->size();
        } else {
            fuzz::check(decoded[i] == lines[i], "base256 keeps a rejected line", lines[i]);
        }
    }
    fuzz::check(s.karsayg == read, "karsayg counts every code unit read");
    fuzz::check(s.karsayc == written, "karsayc counts the decoded lines");

    const QStringList encoded = base64(s, lines);
    fuzz::check(encoded.size() == lines.size(), "base64 keeps the line count");
    const QStringList back = base256(s, encoded);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        fuzz::check(encoded[i].size() == 3 * lines[i].size(), "base64 writes three symbols a unit",
                    lines[i]);
        fuzz::check(back[i] == fuzz::stored(lines[i]), "base256 undoes base64", lines[i]);
    }
    return 0;
}
