/*
 * Runs pieces of lines through the radix conversion chosen at construction and works out
 * afterwards, by comparing output with input, which lines were left alone. Nothing but that choice
 * is kept between calls, so one piece does not affect the next.
 */
#include "cli/line_processor.h"

#include "encodings/radix.h"

namespace quantum::cli {

namespace {

// The reason stays empty for EncodeTriples, as process never asks for it: three digits per unit
// cannot equal a non-empty input line.
QString reasonLeft(RadixConversion conversion)
{
    switch (conversion) {
    case RadixConversion::EncodeTriples:
        break; // takes every line
    case RadixConversion::DecodeTriples:
        return QStringLiteral("not Base64 digits in threes of at most 65535, which base256 reads");
    case RadixConversion::EncodeHex:
        return QStringLiteral("holds characters outside U+0020..U+00FF, which baseFF cannot "
                              "encode");
    case RadixConversion::DecodeHex:
        return QStringLiteral("not upper-case hexadecimal digits, which FFbase reads");
    }
    return {};
}

class RadixProcessor : public LineProcessor {
public:
    explicit RadixProcessor(RadixConversion conversion) : m_conversion(conversion) {}

    ProcessedPiece process(const QStringList &lines) override
    {
        // The conversions give one line back for each line taken in, in the same order, so the two
        // lists can be compared by index. That index counts from the start of this piece; run adds
        // the piece's first line number.
        ProcessedPiece piece{convert(lines).lines, {}};
        // A line a conversion takes changes its length, so a non-empty line
        // that comes back the same was left.
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (!lines.at(i).isEmpty() && piece.lines.at(i) == lines.at(i))
                piece.left.push_back({i, reasonLeft(m_conversion)});
        return piece;
    }

private:
    Conversion convert(const QStringList &lines) const
    {
        switch (m_conversion) {
        case RadixConversion::EncodeTriples:
            return encodeTriples(lines);
        case RadixConversion::DecodeTriples:
            return decodeTriples(lines);
        case RadixConversion::EncodeHex:
            return encodeHex(lines);
        case RadixConversion::DecodeHex:
            break;
        }
        return decodeHex(lines);
    }

    RadixConversion m_conversion;
};

} // namespace

std::unique_ptr<LineProcessor> radixProcessor(RadixConversion conversion)
{
    return std::make_unique<RadixProcessor>(conversion);
}

} // namespace quantum::cli
