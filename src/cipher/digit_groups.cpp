/*
 * Converts numbers between base-yal digits and residues modulo an[2..], all held in WorkingState.
 * cevs goes from digits to residues; the way back is bnan, ceve, then cevy, each reading what the
 * one before it left. hkon must have filled the product table before ceve reads it through kona.
 */
#include "cipher/digit_groups.h"

#include "cipher/working_state.h"

#include <cmath>

namespace quantum {

namespace {

int &hizkAt(WorkingState &s, int v, int k)
{
    return s.hizk[static_cast<std::size_t>(v) * WorkingState::hizkSide + (k - 2)];
}

// The inverse of x modulo the prime m, x not divisible by m.
int inverse(int x, int m)
{
    // Extended Euclid, keeping t1*x equal to r1 modulo m. For x = 3, m = 7 it ends with t0 = -2,
    // returned as 5, and 3*5 = 15 leaves 1.
    int r0 = m, r1 = x % m, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const int q = r0 / r1;
        int r = r0 - q * r1;
        r0 = r1;
        r1 = r;
        const int t = t0 - q * t1;
        t0 = t1;
        t1 = t;
    }
    return t0 < 0 ? t0 + m : t0;
}

// The rounding to float matters: cevy truncates a quotient of these logarithms to get its digit
// count.
float singleLog2(int x)
{
    return static_cast<float>(std::log2(static_cast<double>(static_cast<float>(x))));
}

} // namespace

void cevs(WorkingState &s, int yal, int t)
{
    for (int i = 2; i <= t; ++i) {
        const int m = s.an[i];
        int r = 0;
        for (int k = t - 1; k >= 1; --k)
            r = (r * (yal % m) + s.fn[k] % m) % m;
        s.en[i] = r;
    }
}

void hkon(WorkingState &s, int ina)
{
    for (int ka = 2; ka <= ina + 1; ++ka) {
        int n = 1;
        for (int ja = 2; ja <= ina + 1; ++ja) {
            hizkAt(s, ja, ka) = n;
            n = (n * s.an[ja]) % s.an[ka];
        }
    }
}

int kona(const WorkingState &s, int v, int k)
{
    return s.hizk[static_cast<std::size_t>(v) * WorkingState::hizkSide + (k - 2)];
}

int bolb(const WorkingState &s, int g, int f, int h)
{
    const int m = s.an[g];
    // Every z gives 0 here, so the largest is m-1 for h = 0 and none fits otherwise.
    if (f % m == 0)
        return h == 0 ? m - 1 : 0;
    if (h < 0 || h >= m)
        return 0;
    return h * inverse(f, m) % m;
}

void bnan(WorkingState &s, int t)
{
    for (int i = 2; i <= t; ++i) {
        s.bn[i] = s.yn[i] % s.an[i];
        s.cn[i] = 0;
    }
}

// With moduli 3 and 5 and residues 2 and 3, the first digit is 2, the second (3-2)/3 = 2 modulo 5,
// and 2 + 2*3 = 8 has both residues.
void ceve(WorkingState &s, int t)
{
    for (int i = 0; i <= 254; ++i) {
        s.dn[i] = 0;
        s.cn[i] = 0;
    }
    for (int i = 2; i <= t - 1; ++i) {
        int d = s.bn[i] - s.cn[i];
        if (d < 0)
            d += s.an[i];
        s.dn[i] = bolb(s, i, kona(s, i, i), d);
        if (s.dn[i] == 0 && i > t - 4)
            ++s.kontrol;
        // For j < i the product contains an[j], so the term is zero and finished sums stay as they
        // are.
        for (int j = 2; j <= t; ++j)
            s.cn[j] = (s.cn[j] + kona(s, i, j) * s.dn[i]) % s.an[j];
    }
}

int cevy(WorkingState &s, int yal, int k)
{
    double bits = 0;
    for (int i = 2; i <= k; ++i)
        bits += singleLog2(s.an[i]);
    const int top = static_cast<int>(bits / singleLog2(yal));

    // Horner's rule on the digit string un[2..top], which keeps the value
    // modulo yal^(top-1) exactly.
    for (int i = 2; i <= top; ++i)
        s.un[i] = 0;
    // Digits 2 and 2 over modulus 3 give 2, then 2*3 + 2 = 8. A carry beyond un[top] is dropped,
    // which is the reduction modulo yal^(top-1).
    for (int i = k; i >= 2; --i) {
        int carry = s.dn[i];
        const int factor = i < k ? s.an[i] : 0;
        for (int j = 2; j <= top; ++j) {
            const int w = s.un[j] * factor + carry;
            s.un[j] = w % yal;
            carry = w / yal;
        }
    }
    return top;
}

} // namespace quantum
