#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>

namespace quantum::fuzz {

// Stops the run when a property fails, in every build type (assert would vanish
// under NDEBUG), so libFuzzer reports the input and a replay test fails. The
// line, when given, is printed as code units.
void check(bool holds, const char *property, QStringView line = {});

// Fuzz bytes read as the lines of a memo. The first byte says how: with bit 0
// clear every byte is one code unit (Latin-1, so ASCII alphabets are reached
// quickly), with bit 0 set two bytes are one code unit, little-endian (any code
// unit, U+0000 and lone surrogates included). The second byte is the line
// separator: the rest is split at every occurrence of it, then each piece is
// decoded. Fewer than two bytes give no line at all. So "L\nHi\n4869" is the
// two lines "Hi" and "4869".
QStringList linesFromBytes(const std::uint8_t *data, std::size_t size);

// The line as the memo stores it: without U+0000.
QString stored(QStringView line);

} // namespace quantum::fuzz
