#pragma once

#include "cipher/line_ciphers.h"

namespace quantum {

// Photon: text of code units up to U+00FF, one byte per character, every
// residue written as two upper-case hexadecimal digits, optionally raised by a
// random multiple of its modulus that keeps it below 256. Enciphering moves
// the byte sum on, with or without the noise. A line either direction cannot
// process comes back as it was.
std::unique_ptr<LineEncipherer> photonEncipherer(const Key &key, bool noise,
                                                 const std::function<Moment()> &clock);
std::unique_ptr<LineDecipherer> photonDecipherer(const Key &key);

} // namespace quantum
