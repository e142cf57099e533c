#pragma once

namespace quantum {

struct WorkingState;

// The residue-number-system conversions on the moduli an[2..]. They compute
// what the classic digit-by-digit routines compute (same en, bn, cn, dn, un
// and kontrol), only faster: ceve divides with modular inverses instead of a
// search, cevy builds the number by Horner's rule instead of carry passes.
// The moduli must be distinct primes (as kural leaves them).

// en[i] = (fn[1] + fn[2]*yal + ... + fn[t-1]*yal^(t-2)) mod an[i], i = 2..t.
// The digits fn[1..t-1] are non-negative.
void cevs(WorkingState &s, int yal, int t);

// hizk[v, k-2] = (an[2] * ... * an[v-1]) mod an[k] for v, k = 2..ina+1.
void hkon(WorkingState &s, int ina);
int kona(const WorkingState &s, int v, int k);

// The largest z in 0..an[g]-1 with (z*f) mod an[g] = h, or 0 if there is none;
// f >= 0.
int bolb(const WorkingState &s, int g, int f, int h);

// bn[i] = yn[i] mod an[i] (truncating), cn[i] = 0, i = 2..t.
void bnan(WorkingState &s, int t);

// Garner's algorithm: the mixed-radix digits dn[2..t-1] of the residues
// bn[2..t-1], the partial sums cn[2..t]; kontrol grows by the number of zeros
// among dn[t-3..t-1]. Needs hkon with ina >= t-1.
void ceve(WorkingState &s, int t);

// un[2..T] = the base-yal digits (un[2] least significant) of
// dn[2] + dn[3]*an[2] + ... + dn[k]*an[2]*...*an[k-1], taken modulo yal^(T-1),
// where T = floor(log to base yal of an[2]*...*an[k]) in single precision.
// Returns T.
int cevy(WorkingState &s, int yal, int k);

} // namespace quantum
