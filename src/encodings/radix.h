#pragma once

#include "encodings/line_conversion.h"

namespace quantum {

// Whole-text re-encodings into transport forms and back. A decoded U+0000 is
// dropped, as the text area holds none; a line a conversion does not take
// stays as it was. Lines may be of any length.

// Every code unit becomes three Base64 digits, high digit first.
Conversion encodeTriples(const QStringList &lines);

// Inverse of encodeTriples: a line of "+".."z" whose triples are Base64
// digits forming values up to 65535; one or two trailing characters are
// ignored.
Conversion decodeTriples(const QStringList &lines);

// Upper-case hexadecimal of a line of characters U+0020..U+00FF (Base16 of
// its Latin-1 bytes).
Conversion encodeHex(const QStringList &lines);

// Inverse of encodeHex: a line of "0".."9" and "A".."F", read in pairs; a
// last unpaired digit is ignored.
Conversion decodeHex(const QStringList &lines);

} // namespace quantum
