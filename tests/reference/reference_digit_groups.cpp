/*
 * Carries a number from base-yal digits to residues and back through the arrays of one shared
 * State. cevs takes the residues; bnan, hkon and ceve turn residues into mixed-radix digits; cevy
 * expands those in base yal. hkon and bnan must run before ceve, and ceve before cevy.
 */
#include "reference_digit_groups.h"

#include "reference_state.h"

#include <cmath>

namespace reference {


namespace {

int &hizk(State &s, int v, int k)
{
    return s.hizk[static_cast<std::size_t>(v) * State::hizkSide + k];
}

float singleLog2(int x)
{
    return static_cast<float>(std::log2(static_cast<double>(static_cast<float>(x))));
}

} // namespace

void cevs(State &s, int yal, int t)
{
    for (int i = 2; i <= t; ++i) {
        s.nn[i] = yal % s.an[i];
        s.en[i] = s.fn[1] % s.an[i];
        s.mn[i] = 1;
    }
    // mn[i] holds yal^(j-1) modulo an[i], so each pass adds one digit at its place value.
    for (int j = 2; j <= t - 1; ++j)
        for (int i = 2; i <= t; ++i) {
            s.mn[i] = (s.mn[i] * s.nn[i]) % s.an[i];
            const int va = (s.mn[i] * s.fn[j]) % s.an[i];
            s.en[i] = (s.en[i] + va) % s.an[i];
        }
}

void hkon(State &s, int ina)
{
    for (int ka = 2; ka <= ina + 1; ++ka) {
        int n = 1;
        for (int ja = 2; ja <= ina + 1; ++ja) {
            // Stored before n is multiplied, so the entry is the product of an[2..ja-1] modulo
            // an[ka], and 1 for ja = 2.
            hizk(s, ja, ka - 2) = n;
            n = (n * s.an[ja]) % s.an[ka];
        }
    }
}

int kona(const State &s, int v, int k)
{
    return s.hizk[static_cast<std::size_t>(v) * State::hizkSide + (k - 2)];
}

// Solves z * f = h modulo an[g] by trial: with modulus 7, f = 3 and h = 5 it gives 4. No solution
// also gives 0.
int bolb(const State &s, int g, int f, int h)
{
    int result = 0;
    for (int z = 0; z <= s.an[g] - 1; ++z)
        if ((z * f) % s.an[g] == h)
            result = z;
    return result;
}

void bnan(State &s, int t)
{
    for (int i = 2; i <= t; ++i) {
        s.bn[i] = s.yn[i] % s.an[i];
        s.cn[i] = 0;
    }
}

void ceve(State &s, int t)
{
    for (int i = 0; i <= 254; ++i) {
        s.dn[i] = 0;
        s.cn[i] = 0;
    }
    // With moduli 3 and 5, residues 2 and 1 give digits 2 and 3, since 2 + 3 * 3 = 11.
    for (int i = 2; i <= t - 1; ++i) {
        const int c = kona(s, i, i);
        int d = s.bn[i] - s.cn[i];
        if (d < 0)
            d = d + s.an[i];
        s.dn[i] = bolb(s, i, c, d);
        // Counts zeros at t-3..t-1 only; kontrol is not reset here.
        if (s.dn[i] == 0 && i > t - 4)
            s.kontrol = s.kontrol + 1;
        for (int j = 2; j <= t; ++j)
            s.cn[j] = (s.cn[j] + kona(s, i, j) * s.dn[i]) % s.an[j];
    }
}

int cevyTop(const State &s, int yal, int k)
{
    double b = 0;
    for (int i = 2; i <= k; ++i)
        b += singleLog2(s.an[i]);
    return static_cast<int>(b / singleLog2(yal));
}

void cevy(State &s, int yal, int k)
{
    const int t = cevyTop(s, yal, k);
    auto carryPass = [&](auto &digits, int from) {
        for (int a = 0; a <= t; ++a) {
            // In base 256, 300 leaves 44 and carries 1 upward.
            const int w = digits[from + a];
            digits[from + a] = w % yal;
            digits[from + a + 1] = digits[from + a + 1] + (w - w % yal) / yal;
        }
    };
    for (int i = 2; i <= t; ++i) {
        s.nn[i] = 0;
        s.un[i] = 0;
    }
    s.un[2] = s.dn[2];
    s.nn[2] = 1;
    for (int i = 2; i <= k - 1; ++i) {
        for (int j = 2; j <= t; ++j)
            s.nn[j] = s.nn[j] * s.an[i];
        for (int j = 2; j <= t; ++j)
            carryPass(s.nn, j);
        for (int j = 2; j <= t; ++j) {
            s.un[j] = s.un[j] + s.nn[j] * s.dn[i + 1];
            carryPass(s.un, j);
        }
    }
}

} // namespace reference
