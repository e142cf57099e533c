#pragma once

namespace quantum {

// z with z*x = 1 mod m, by search (m is below 256); 0 when there is none.
constexpr int modularInverse(int x, int m)
{
    for (int z = 1; z < m; ++z)
        if (z * x % m == 1)
            return z;
    return 0;
}

} // namespace quantum
