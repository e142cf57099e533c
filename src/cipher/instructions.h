#pragma once

namespace quantum {

// Which instructions a mode may use. The AVX-512 paths work many blocks at
// once where the processor has them; every choice gives the same lines, and
// tests compare them.
enum class Instructions { widest, scalarOnly };

// Whether this processor has the AVX-512 instructions the wide paths use.
bool widestInstructionsAvailable();

} // namespace quantum
