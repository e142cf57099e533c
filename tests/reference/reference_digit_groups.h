#pragma once

#include "reference_state.h"

// The digit-group routines exactly as the program's documents write them,
// step by step, slow as they are. The library's faster routines are checked
// against these; the benchmark measures the speed-up.
namespace reference {

void cevs(reference::State &s, int yal, int t);
void hkon(reference::State &s, int ina);
int kona(const reference::State &s, int v, int k);
int bolb(const reference::State &s, int g, int f, int h);
void bnan(reference::State &s, int t);
void ceve(reference::State &s, int t);
void cevy(reference::State &s, int yal, int k);

// The number of base-yal digits cevy computes exactly: un[2..cevyTop].
int cevyTop(const reference::State &s, int yal, int k);

} // namespace reference
