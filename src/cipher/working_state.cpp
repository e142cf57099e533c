/*
 * Allocates the state's two large tables at full size, zero-filled.
 */
#include "cipher/working_state.h"

namespace quantum {

WorkingState::WorkingState() : hizk(static_cast<std::size_t>(hizkSide) * hizkSide, 0), fot(65537, 0)
{
}

} // namespace quantum
