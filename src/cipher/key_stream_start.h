#pragma once

namespace quantum {

// Start of the key stream's chain and of the residue sum: every stored ciphertext depends on it.
inline constexpr int keyStreamStart = 71;

} // namespace quantum
