#pragma once

#include <QString>

namespace quantum {

struct WorkingState;

// Derives all key material from the password: sifre, yk, the moduli an[2..xy],
// xy, the key stream mask, the noise weights secras and zam; clears fn and en
// up to xy. The password must have at least 3 code units.
void kural(WorkingState &s, const QString &password);

// The prime table: an[i] is the (i+2)-th prime for i = 1..97, an[98..100] = 0.
void asal(WorkingState &s);

// Reorders the primes an[2..t-1] by the factorial-base digits of the password.
void faktor(WorkingState &s, int t);

// The number of leading moduli an[2..m] whose product reaches 256^bil.
int msec(const WorkingState &s, int bil);

// The key stream mask[0 .. (t/x + 1)*x - 1], the noise weights secras[0..t] and zam.
void xoryap(WorkingState &s, int x, int t);

} // namespace quantum
