/*
 * Turns fuzz bytes into text lines and stops the run when a property fails. linesFromBytes cuts at
 * single bytes before decodePiece pairs them, so a separator value inside a two-byte unit splits
 * that unit, and pairing restarts with each piece.
 */
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace quantum::fuzz {

namespace {

QString decodePiece(const std::uint8_t *begin, const std::uint8_t *end, bool twoBytesPerUnit)
{
    QString piece;
    if (!twoBytesPerUnit) {
        piece.reserve(end - begin);
        for (const std::uint8_t *b = begin; b != end; ++b)
            piece += QChar(char16_t(*b));
        return piece;
    }
    piece.reserve((end - begin + 1) / 2);
    // An odd length makes b step one past end, so the test is < and not !=. Bytes 41 42 43 give
    // U+4241, then U+0043.
    for (const std::uint8_t *b = begin; b < end; b += 2) {
        const unsigned high = b + 1 < end ? b[1] : 0; // a dangling byte is a unit of its own
        piece += QChar(char16_t(b[0] | high << 8));
    }
    return piece;
}

} // namespace

void check(bool holds, const char *property, QStringView line)
{
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", property);
    // A null view means no line was given.
    if (!line.isNull()) {
        std::fprintf(stderr, "line of %lld code units:", static_cast<long long>(line.size()));
        for (qsizetype i = 0; i < line.size() && i < 64; ++i)
            std::fprintf(stderr, " %04X", unsigned(line[i].unicode()));
        std::fprintf(stderr, line.size() > 64 ? " ...\n" : "\n");
    }
    std::abort();
}

QStringList linesFromBytes(const std::uint8_t *data, std::size_t size)
{
    QStringList lines;
    if (size < 2)
        return lines;
    const bool twoBytesPerUnit = data[0] & 1;
    const std::uint8_t separator = data[1];
    const std::uint8_t *end = data + size;
    const std::uint8_t *start = data + 2;
    for (const std::uint8_t *b = start; b != end; ++b) {
        if (*b == separator) {
            lines.append(decodePiece(start, b, twoBytesPerUnit));
            start = b + 1;
        }
    }
    // Runs even when start equals end: a trailing separator, or input of the two header bytes
    // alone, gives a last empty line.
    lines.append(decodePiece(start, end, twoBytesPerUnit));
    return lines;
}

QString stored(QStringView line)
{
    QString s = line.toString();
    s.remove(QChar(u'\0'));
    return s;
}

} // namespace quantum::fuzz
