#pragma once

namespace quantum {

// z in 1..m-1 with z*x = 1 mod m, for x not divisible by the prime m, by the
// extended Euclidean algorithm.
constexpr int modularInverse(int x, int m)
{
    int r0 = m, r1 = x % m, t0 = 0, t1 = 1;
    if (r1 < 0)
        r1 += m;
    while (r1 != 0) {
        const int q = r0 / r1;
        const int r = r0 - q * r1;
        r0 = r1;
        r1 = r;
        const int t = t0 - q * t1;
        t0 = t1;
        t1 = t;
    }
    return t0 < 0 ? t0 + m : t0;
}

static_assert(modularInverse(3, 7) == 5 && modularInverse(10, 11) == 10);

} // namespace quantum
