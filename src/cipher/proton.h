#pragma once

#include "cipher/line_ciphers.h"

namespace quantum {

// Proton: every pair of residues becomes one code unit of 256 or more. Blocks
// take an even number of residues, one more modulus than the key gives when
// its count is odd. It has no noise and moves no sums. A line either
// direction cannot process comes back as it was.
std::unique_ptr<LineEncipherer> protonEncipherer(const Key &key);
std::unique_ptr<LineDecipherer> protonDecipherer(const Key &key);

} // namespace quantum
