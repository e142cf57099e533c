// The vector kernels with eight AVX2 lanes.
#include "cipher/lanes_avx2.h"
#include "cipher/wide_kernels.h"

#if defined(QUANTUM_AVX2)

namespace quantum {
namespace {
using Lanes = Lanes8;
} // namespace
} // namespace quantum

#define QUANTUM_LANES_TARGET QUANTUM_AVX2
#include "cipher/lane_arithmetic.h"

#include "cipher/electron_lanes.h"
#include "cipher/photon_lanes.h"
#include "cipher/proton_lanes.h"
#include "cipher/reading_lanes.h"
#include "cipher/unit_counts_lanes.h"

namespace quantum {

const WideKernels *avx2Kernels()
{
    // Filled by position, so the order must follow the members of WideKernels. Being static, the
    // table outlives the call and callers share one pointer.
    static const WideKernels kernels{Lanes::count, countLines,  drawElectron, advanceElectron,
                                     drawPhoton,   writeProton, readBlocks};
    return &kernels;
}

} // namespace quantum

#else

namespace quantum {

// Still defined without QUANTUM_AVX2, so callers link either way but must check for null.
const WideKernels *avx2Kernels()
{
    return nullptr;
}

} // namespace quantum

#endif
