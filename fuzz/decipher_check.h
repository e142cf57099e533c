#pragma once

#include "cipher/cipher_mode.h"

#include <cstddef>
#include <cstdint>

namespace quantum::fuzz {

// Deciphers lines in `mode` with the mode's own routine. The first byte says which
// lines: with bit 0 clear, the lines of a cipher input (cipherInputFromBytes,
// the rest of the bytes) as they are; with bit 0 set, the ciphertexts of its
// lines, enciphered first by Encrypt with its password ("Quantum" when bit 1 is set) and
// damaged as its first line after the password says (every two code units p,
// v put v at position p of the ciphertext, all lines taken as one text).
// Checks that the line count stays, that a line failing the mode's length or
// character test comes back exactly as it was, that every line short enough
// comes back as the straightforward reference routines give it, that each
// line's result and the counts say what happened, that an undamaged ciphertext gives its
// line back and that one damaged Electron or Photon character keeps the line
// or gives its plaintext.
void checkDecipher(CipherMode mode, const std::uint8_t *data, std::size_t size);

} // namespace quantum::fuzz
