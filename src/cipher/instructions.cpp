#include "cipher/instructions.h"

#include "cipher/wide_vectors.h"

namespace quantum {

bool widestInstructionsAvailable()
{
#if defined(QUANTUM_WIDE)
    return wide::processorHasThem();
#else
    return false;
#endif
}

} // namespace quantum
