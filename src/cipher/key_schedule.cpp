#include "cipher/key_schedule.h"

#include "cipher/key_stream_start.h"
#include "cipher/working_state.h"

#include <algorithm>
#include <cmath>

namespace quantum {

namespace {

constexpr int passwordLimit = 17;
constexpr int secrasUpper = 1452;

// A password code unit's low byte, moved into 20..128.
int mapped(char16_t unit)
{
    const int b = unit & 0xFF;
    if (b < 20)
        return b + 20;
    if (b > 128)
        return b / 2;
    return b;
}

// Base-10 logarithm in single precision: argument and result rounded to float.
double singleLog10(int x)
{
    return static_cast<float>(std::log10(static_cast<double>(static_cast<float>(x))));
}

std::uint32_t seedOf(const Moment &m)
{
    constexpr double msecsPerDay = 86400000.0;
    const auto msecs = static_cast<std::uint64_t>(m.days) * 86400000u +
                       static_cast<std::uint64_t>(m.dayFraction * msecsPerDay);
    return static_cast<std::uint32_t>(msecs ^ (msecs >> 32));
}

} // namespace

void kural(WorkingState &s, const QString &password)
{
    s.sifre.fill(0);
    s.yk = static_cast<int>(std::min<qsizetype>(password.size(), passwordLimit));
    for (int i = 0; i < s.yk; ++i)
        s.sifre[i] = mapped(password.at(i).unicode());
    asal(s);
    faktor(s, 64);
    s.xy = msec(s, s.yk) + 3;
    xoryap(s, s.yk, s.xy);
    for (int i = 0; i <= s.xy; ++i) {
        s.fn[i] = 0;
        s.en[i] = 0;
    }
}

void asal(WorkingState &s)
{
    auto &an = s.an;
    an[1] = 1;
    an[2] = 2;
    an[3] = 3;
    int count = 3;
    for (int candidate = 5; count < 100; candidate += 2) {
        bool prime = true;
        for (int d = 2; d <= count && an[d] * an[d] <= candidate; ++d)
            if (candidate % an[d] == 0) {
                prime = false;
                break;
            }
        if (prime)
            an[++count] = candidate;
    }
    for (int i = 1; i <= 100; ++i)
        s.fn[i] = an[i];
    for (int i = 1; i <= 100; ++i)
        an[i] = s.fn[i + 3];
}

void faktor(WorkingState &s, int t)
{
    auto &fn = s.fn, &dn = s.dn, &un = s.un, &nn = s.nn, &mn = s.mn;
    for (int j = 0; j <= t; ++j) {
        dn[j] = 0;
        un[j] = 0;
        nn[j] = 0;
    }
    for (int j = 0; j <= t; ++j)
        fn[j + 1] = s.sifre[j];
    int kib = 0;
    for (int j = 1; j <= t; ++j)
        if (fn[j] != 0)
            kib = j;
    for (int j = 1; j <= t; ++j) {
        nn[j] = fn[j];
        mn[j] = 0;
    }

    // Factorial-base digits of the password read as a base-256 number, first
    // character least significant: dn[i] = (N div (i-1)!) mod i.
    for (int i = 2; i <= t; ++i) {
        for (int idx = kib; idx >= 2; --idx) {
            if (nn[idx] >= i) {
                mn[idx] = nn[idx] / i;
                nn[idx] = nn[idx] % i;
            }
            const int w = nn[idx] * 256 + nn[idx - 1];
            mn[idx - 1] = w / i;
            nn[idx - 1] = w % i;
        }
        dn[i] = nn[1];
        for (int j = 1; j <= kib; ++j) {
            nn[j] = mn[j];
            mn[j] = 0;
        }
    }

    // Each value v goes to the (dn[v]+1)-th slot still free.
    for (int i = 2; i <= t - 1; ++i) {
        const int v = t - i;
        int k = 0;
        for (int step = 0; step <= dn[v]; ++step) {
            ++k;
            while (un[k] != 0)
                ++k;
        }
        un[k] = v;
    }
    for (int i = 2; i <= t - 1; ++i) {
        const int j = t - i;
        dn[j] = s.an[un[j] + 2];
    }
    for (int i = 1; i <= t - 1; ++i)
        s.an[i] = dn[t - i];
}

int msec(const WorkingState &s, int bil)
{
    const double target = bil * singleLog10(256);
    double sum = 0;
    int m = 1;
    do {
        ++m;
        sum += singleLog10(s.an[m]);
    } while (target > sum);
    return m;
}

void xoryap(WorkingState &s, int x, int t)
{
    s.generator.seed(seedOf(s.clock()));
    const int n = t / x;
    int k = 0;
    int p = keyStreamStart;
    for (int r = 0; r <= n; ++r)
        for (int j = 0; j < x; ++j) {
            const int a = s.sifre[j];
            s.mask[k++] = a + 255 * p;
            p = a;
        }
    std::uniform_int_distribution<int> uniform(0, secrasUpper);
    for (int j = 0; j <= t; ++j) {
        s.secras[j] = s.random ? s.random(secrasUpper) : uniform(s.generator);
        s.zam += s.secras[j];
    }
    s.zam %= 1453;
}

} // namespace quantum
