#pragma once

#include "cipher/instructions.h"

#include <QStringList>

namespace quantum {

class NoiseClock;
struct WorkingState;

// Electron: every residue becomes two Base64 digits, optionally raised by a
// random multiple of its modulus (the "Quantum" noise). kurala needs kural for
// the password and the alphabets; bozala also the alphabets. Both set karsayg
// and karsayc and return the lines as the text area stores them; a line they
// cannot process comes back unchanged.
QStringList kurala(WorkingState &s, const QStringList &lines, bool quantum,
                   Instructions instructions = Instructions::widest);
QStringList bozala(WorkingState &s, const QStringList &lines,
                   Instructions instructions = Instructions::widest);

// The digit pairs of one block whose residues are en[2..x]: enk[2(j-1)] is the
// low and enk[2(j-1)+1] the high base-64 digit of residue j. t is the block's
// running value xy + 1 + test.
void rasgele(WorkingState &s, int x, qint64 t, bool quantum, NoiseClock &clock);

} // namespace quantum
