#pragma once

#include "cipher/cipher_outcome.h"

namespace quantum {

struct Key;

// Proton: every pair of residues becomes one code unit of 256 or more. Blocks
// take an even number of residues, one more modulus than the key gives when
// its count is odd. A line either direction cannot process comes back as it
// was.
CipherOutcome encipherProton(const Key &key, const QStringList &lines);
CipherOutcome decipherProton(const Key &key, const QStringList &lines);

} // namespace quantum
