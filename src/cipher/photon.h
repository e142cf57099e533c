#pragma once

#include "cipher/cipher_outcome.h"

namespace quantum {

struct CipherState;
struct Key;

// Photon: text of code units up to U+00FF, one byte per character, every
// residue written as two upper-case hexadecimal digits, optionally raised by a
// random multiple of its modulus that keeps it below 256. Enciphering moves
// the state's byte sum on, with or without the noise. A line either direction
// cannot process comes back as it was.
CipherOutcome encipherPhoton(const Key &key, CipherState &state, const QStringList &lines,
                             bool noise);
CipherOutcome decipherPhoton(const Key &key, const QStringList &lines);

} // namespace quantum
