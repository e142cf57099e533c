#pragma once

#include "cipher/cipher_outcome.h"

namespace quantum {

struct CipherState;
struct Key;

// Electron: every residue becomes two Base64 digits, optionally raised by a
// random multiple of its modulus (the "Quantum" noise), drawn from the key's
// noise weights, the state's running sums and its clock. Enciphering moves
// the running sums on, with or without the noise. A line either direction
// cannot process comes back as it was. Both use the vector kernels of the
// instruction set in use where there are any.
CipherOutcome encipherElectron(const Key &key, CipherState &state, const QStringList &lines,
                               bool noise);
CipherOutcome decipherElectron(const Key &key, const QStringList &lines);

} // namespace quantum
