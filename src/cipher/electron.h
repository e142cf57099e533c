#pragma once

#include "cipher/line_ciphers.h"

namespace quantum {

// Electron: every residue becomes two Base64 digits, optionally raised by a
// random multiple of its modulus (the "Quantum" noise), drawn from the key's
// noise weights, the running sums and the clock. Enciphering moves the
// running sums on, with or without the noise. A line either direction cannot
// process comes back as it was. Both use the vector kernels of the
// instruction set in use where there are any.
std::unique_ptr<LineEncipherer> electronEncipherer(const Key &key, bool noise,
                                                   const std::function<Moment()> &clock);
std::unique_ptr<LineDecipherer> electronDecipherer(const Key &key);

} // namespace quantum
