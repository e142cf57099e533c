#pragma once

namespace quantum {

// The start value of the key stream's mask chain; the Electron noise stream starts from it too.
inline constexpr int keyStreamStart = 71;

} // namespace quantum
