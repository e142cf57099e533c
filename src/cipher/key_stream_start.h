#pragma once

namespace quantum {

// Start of the key stream's mask chain and of gpsran: every stored ciphertext depends on it.
inline constexpr int keyStreamStart = 71;

} // namespace quantum
