#pragma once

#include "cipher/mode_detection.h"

#include <cstddef>
#include <cstdint>

namespace quantum::fuzz {

// Deciphers a cipher input's lines (see cipherInputFromBytes) in `mode` as
// "Dencrypt" does and checks that the line count stays, that a line failing
// the mode's length or character test comes back exactly as it was, that every
// line short enough comes back as the straightforward reference routines give
// it, and that karsayg and karsayc count what the mode says.
void checkDecipher(CipherMode mode, const std::uint8_t *data, std::size_t size);

} // namespace quantum::fuzz
