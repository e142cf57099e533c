#pragma once

namespace quantum {

struct WorkingState;

// Builds gorsel (position to character) and its inverse gorme.
void bak(WorkingState &s);

// Builds the wider alphabet goksel and its inverse fot; reads what bak() wrote.
void foton(WorkingState &s);

} // namespace quantum
