#pragma once

#include "encodings/line_conversion.h"

namespace quantum {

// Packing turns a line of hexadecimal digits into one symbol of the symbol
// alphabet per pair of digits (a last unpaired digit is dropped); unpacking
// turns each symbol back into two upper-case digits. A line that does not fit
// the direction stays as it was.
Conversion packHexLines(const QStringList &lines);
Conversion unpackSymbolLines(const QStringList &lines);

} // namespace quantum
