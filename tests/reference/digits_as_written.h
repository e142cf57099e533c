#pragma once

#include "reference_state.h"

// The digit conversions exactly as the cipher's documents write them, step by
// step, slow as they are: residues by repeated multiplication, division by
// search, Garner's mixed-radix digits, and carries one digit at a time. The
// library's faster decoder is checked against these; the benchmark measures
// the speed-up.
namespace reference {

// residues[i] = (blockDigits[1] + blockDigits[2]*radix + ...
//                + blockDigits[t-1]*radix^(t-2)) mod moduli[i], i = 2..t.
void residuesOf(State &s, int radix, int t);

// products[v][k-2] = (moduli[2] * ... * moduli[v-1]) mod moduli[k], v, k = 2..t+1.
void buildProducts(State &s, int t);
int product(const State &s, int v, int k);

// The largest z in 0..moduli[g]-1 with (z*f) mod moduli[g] = h, or 0.
int divideBySearch(const State &s, int g, int f, int h);

// reduced[i] = readBack[i] mod moduli[i], truncating; partialSums cleared, i = 2..t.
void reduce(State &s, int t);

// Garner's digits mixedRadix[2..t-1] of reduced[2..t-1], with the partial
// sums; zeroChecks grows by the zeros among the three top digits.
void toMixedRadix(State &s, int t);

// How many base-radix digits toDigits computes: the single-precision
// logarithm of moduli[2] * ... * moduli[k] to base radix, truncated.
int digitCount(const State &s, int radix, int k);

// digits[2..digitCount] = the base-radix digits of the number the mixed-radix
// digits up to position k give, by carry passes.
void toDigits(State &s, int radix, int k);

} // namespace reference
