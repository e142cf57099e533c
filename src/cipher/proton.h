#pragma once

#include <QStringList>

namespace quantum {

struct WorkingState;

// Proton: every pair of residues becomes one code unit of 256 or more. Both
// routines need kural for the password; they raise xy to even, set karsayg and
// karsayc, and return the lines as the text area stores them. A line they
// cannot process comes back unchanged.
QStringList kuralu(WorkingState &s, const QStringList &lines);
QStringList bozalu(WorkingState &s, const QStringList &lines);

} // namespace quantum
