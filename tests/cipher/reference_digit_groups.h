#pragma once

namespace quantum {
struct WorkingState;
}

// The digit-group routines exactly as the program's documents write them,
// step by step, slow as they are. The library's faster routines are checked
// against these; the benchmark measures the speed-up.
namespace reference {

void cevs(quantum::WorkingState &s, int yal, int t);
void hkon(quantum::WorkingState &s, int ina);
int kona(const quantum::WorkingState &s, int v, int k);
int bolb(const quantum::WorkingState &s, int g, int f, int h);
void bnan(quantum::WorkingState &s, int t);
void ceve(quantum::WorkingState &s, int t);
void cevy(quantum::WorkingState &s, int yal, int k);

// The number of base-yal digits cevy computes exactly: un[2..cevyTop].
int cevyTop(const quantum::WorkingState &s, int yal, int k);

} // namespace reference
