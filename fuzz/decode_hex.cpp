// Decoding hexadecimal on arbitrary lines: a line is decoded exactly when it
// is made of upper-case hexadecimal digits, anything else stays as it was, and
// decoding undoes encoding on every line that encoding takes.

#include "fuzz_input.h"

#include "encodings/radix.h"

#include <optional>

namespace {

using namespace quantum;

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The rule read plainly: only "0".."9" and "A".."F"; pairs make code units, a
// last unpaired digit is ignored, zero values are dropped as the memo does.
std::optional<QString> decodedByRule(QStringView line)
{
    for (QChar c : line)
        if (hexValue(c) < 0)
            return std::nullopt;
    QString decoded;
    for (qsizetype k = 0; k + 2 <= line.size(); k += 2)
        if (const int value = 16 * hexValue(line[k]) + hexValue(line[k + 1]))
            decoded += QChar(char16_t(value));
    return decoded;
}

bool isLatin1Printable(QStringView line)
{
    for (QChar c : line)
        if (c < u'\x20' || c > u'\xFF')
            return false;
    return true;
}

QString upperHex(QStringView line)
{
    QString hex;
    for (QChar c : line)
        hex += QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
    return hex;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = fuzz::linesFromBytes(data, size);

    const Conversion decoding = decodeHex(lines);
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

    const QStringList encoded = encodeHex(lines).lines;
    fuzz::check(encoded.size() == lines.size(), "encoding keeps the line count");
    const QStringList back = decodeHex(encoded).lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isLatin1Printable(lines[i])) {
            fuzz::check(encoded[i] == lines[i], "encoding keeps a rejected line", lines[i]);
            continue;
        }
        fuzz::check(encoded[i] == upperHex(lines[i]), "encoding writes upper-case hex", lines[i]);
        fuzz::check(back[i] == lines[i], "decoding undoes encoding", lines[i]);
    }
    return 0;
}
