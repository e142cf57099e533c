#pragma once

#include <QByteArray>
#include <QStringList>

namespace quantum {

// The text files' format: UTF-16 little-endian code units after the byte-order
// mark FF FE, lines joined by CR LF, no break after the last line.
QByteArray encodeLines(const QStringList &lines);

// Reads any bytes as UTF-16 little-endian: a leading FF FE is skipped when
// present, lines end at CR LF, a lone CR or a lone LF, and a text that ends with
// a break gets a final empty line. Lines come back as the memo stores them
// (without U+0000). A dangling odd byte becomes U+FFFD.
QStringList decodeLines(const QByteArray &bytes);

} // namespace quantum
