#pragma once

#include "cipher/instructions.h"

#include <QStringList>

namespace quantum {

struct WorkingState;

// Photon: text of code units up to U+00FF, one byte per character, every
// residue written as two upper-case hexadecimal digits, optionally raised by a
// random multiple of its modulus that keeps it below 256. Both routines need
// kural for the password and the alphabets; they set karsayg and karsayc and
// return the lines as the text area stores them. A line they cannot process
// comes back unchanged.
QStringList kuralf(WorkingState &s, const QStringList &lines, bool quantum);
QStringList bozalf(WorkingState &s, const QStringList &lines,
                   Instructions instructions = Instructions::widest);

} // namespace quantum
