/*
 * Turns a number given by its digits into residues, and residues back into digits, working on
 * arrays in a shared State. The way back has a fixed order: buildProducts and reduce come before
 * toMixedRadix, whose result toDigits then reads. Positions start at 2 in the moduli and in the
 * arrays that run along them.
 */
#include "digits_as_written.h"

#include <cmath>

namespace reference {

namespace {

int &productAt(State &s, int v, int k)
{
    // k is the column itself here, already lowered by 2, while product() takes the modulus
    // position and subtracts the 2.
    return s.products[static_cast<std::size_t>(v) * State::productSide + k];
}

float singleLog2(int x)
{
    return static_cast<float>(std::log2(static_cast<double>(static_cast<float>(x))));
}

} // namespace

void residuesOf(State &s, int radix, int t)
{
    for (int i = 2; i <= t; ++i) {
        s.scratch[i] = radix % s.moduli[i];
        s.residues[i] = s.blockDigits[1] % s.moduli[i];
        s.powers[i] = 1;
    }
    for (int j = 2; j <= t - 1; ++j)
        for (int i = 2; i <= t; ++i) {
            // With radix 256, modulus 7 and digits 3 and 5, the power is 4, the term 20 % 7 = 6
            // and the residue (3 + 6) % 7 = 2, as 1283 % 7 is.
            s.powers[i] = (s.powers[i] * s.scratch[i]) % s.moduli[i];
            const int term = (s.powers[i] * s.blockDigits[j]) % s.moduli[i];
            s.residues[i] = (s.residues[i] + term) % s.moduli[i];
        }
}

void buildProducts(State &s, int t)
{
    for (int k = 2; k <= t + 1; ++k) {
        int n = 1;
        for (int v = 2; v <= t + 1; ++v) {
            // Stored before the multiplication, so entry v leaves out modulus v itself; the entry
            // for v = 2 is 1.
            productAt(s, v, k - 2) = n;
            n = (n * s.moduli[v]) % s.moduli[k];
        }
    }
}

int product(const State &s, int v, int k)
{
    return s.products[static_cast<std::size_t>(v) * State::productSide + (k - 2)];
}

int divideBySearch(const State &s, int g, int f, int h)
{
    int result = 0;
    for (int z = 0; z <= s.moduli[g] - 1; ++z)
        if ((z * f) % s.moduli[g] == h)
            result = z;
    return result;
}

void reduce(State &s, int t)
{
    for (int i = 2; i <= t; ++i) {
        s.reduced[i] = s.readBack[i] % s.moduli[i];
        s.partialSums[i] = 0;
    }
}

void toMixedRadix(State &s, int t)
{
    for (int i = 0; i <= 254; ++i) {
        s.mixedRadix[i] = 0;
        s.partialSums[i] = 0;
    }
    for (int i = 2; i <= t - 1; ++i) {
        const int c = product(s, i, i);
        // For moduli 5 and 7 and the number 23 (residues 3 and 2), the first digit is 3. The
        // second has d = 2 - 3 + 7 = 6 and c = 5, which gives 4: 3 + 4 * 5 = 23.
        int d = s.reduced[i] - s.partialSums[i];
        if (d < 0)
            d = d + s.moduli[i];
        s.mixedRadix[i] = divideBySearch(s, i, c, d);
        // Counts only positions t-3 to t-1. The count is not reset here, so the caller clears it
        // first.
        if (s.mixedRadix[i] == 0 && i > t - 4)
            s.zeroChecks = s.zeroChecks + 1;
        for (int j = 2; j <= t; ++j)
            s.partialSums[j] =
                (s.partialSums[j] + product(s, i, j) * s.mixedRadix[i]) % s.moduli[j];
    }
}

int digitCount(const State &s, int radix, int k)
{
    double b = 0;
    for (int i = 2; i <= k; ++i)
        b += singleLog2(s.moduli[i]);
    return static_cast<int>(b / singleLog2(radix));
}

void toDigits(State &s, int radix, int k)
{
    const int t = digitCount(s, radix, k);
    // The carry moves up within the same pass: 300 in base 256 leaves 44 and adds 1 to the next
    // digit, which is handled next. A pass can write up to position from + t + 1.
    auto carryPass = [&](auto &digits, int from) {
        for (int a = 0; a <= t; ++a) {
            const int w = digits[from + a];
            digits[from + a] = w % radix;
            digits[from + a + 1] = digits[from + a + 1] + (w - w % radix) / radix;
        }
    };
    for (int i = 2; i <= t; ++i) {
        s.scratch[i] = 0;
        s.digits[i] = 0;
    }
    s.digits[2] = s.mixedRadix[2];
    s.scratch[2] = 1;
    // scratch holds the weight of the next mixed-radix digit, the product of the moduli so far,
    // itself in base radix.
    for (int i = 2; i <= k - 1; ++i) {
        for (int j = 2; j <= t; ++j)
            s.scratch[j] = s.scratch[j] * s.moduli[i];
        for (int j = 2; j <= t; ++j)
            carryPass(s.scratch, j);
        for (int j = 2; j <= t; ++j) {
            s.digits[j] = s.digits[j] + s.scratch[j] * s.mixedRadix[i + 1];
            carryPass(s.digits, j);
        }
    }
}

} // namespace reference
