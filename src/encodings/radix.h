#pragma once

#include <QStringList>

namespace quantum {

struct WorkingState;

// Memo-wide re-encodings. Each takes the memo's lines and returns them
// converted, as the memo stores them (a decoded U+0000 is dropped); a line a
// conversion does not take stays as it was. All four set karsayg (code units
// read) and karsayc (code units of the converted lines). Lines may be of any
// length.

// Every code unit becomes three digits of gorsel[0..63], high digit first.
QStringList base64(WorkingState &s, const QStringList &lines);

// Inverse of base64: a line of "+".."z" whose triples are digits 0..63
// forming values up to 65535; one or two trailing characters are ignored.
QStringList base256(WorkingState &s, const QStringList &lines);

// Upper-case hexadecimal of a line of characters U+0020..U+00FF (Base16 of
// its Latin-1 bytes).
QStringList baseFF(WorkingState &s, const QStringList &lines);

// Inverse of baseFF: a line of "0".."9" and "A".."F", read in pairs; a last
// unpaired digit is ignored.
QStringList FFbase(WorkingState &s, const QStringList &lines);

} // namespace quantum
