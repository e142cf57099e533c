#include "cipher/key_schedule.h"

#include "cipher/cipher_state.h"
#include "cipher/key_stream_start.h"

#include <algorithm>
#include <cmath>

namespace quantum {

namespace {

constexpr int largestNoiseWeight = 1452;
constexpr int noiseOffsetStart = 71;
constexpr int noiseOffsetModulus = 1453;

// Positions of the prime table that the password reorders: 1..63.
constexpr int reordered = 64;

using PasswordValues = std::array<int, reordered + 1>;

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

// Reorders the primes at positions 2..62 by the factorial-base digits of the
// password values read as one base-256 number, the first value least
// significant; position 1 receives the digit of 63!, which is 0 for every
// password of up to 17 units.
void orderByPassword(std::array<int, 101> &moduli, const PasswordValues &values)
{
    constexpr int t = reordered;
    std::array<int, t + 2> number{}, quotient{}, digit{}, slot{};
    int top = 0; // most significant non-zero position of the number
    for (int j = 1; j <= t; ++j) {
        number[j] = values[j - 1];
        if (number[j] != 0)
            top = j;
    }

    // digit[i] = (N div (i-1)!) mod i, by schoolbook long division of N by 2, 3, ...
    for (int i = 2; i <= t; ++i) {
        for (int idx = top; idx >= 2; --idx) {
            if (number[idx] >= i) {
                quotient[idx] = number[idx] / i;
                number[idx] = number[idx] % i;
            }
            const int w = number[idx] * 256 + number[idx - 1];
            quotient[idx - 1] = w / i;
            number[idx - 1] = w % i;
        }
        digit[i] = number[1];
        for (int j = 1; j <= top; ++j) {
            number[j] = quotient[j];
            quotient[j] = 0;
        }
    }

    // Each value v goes to the (digit[v]+1)-th slot still free.
    for (int v = t - 2; v >= 1; --v) {
        int k = 0;
        for (int step = 0; step <= digit[v]; ++step) {
            ++k;
            while (slot[k] != 0)
                ++k;
        }
        slot[k] = v;
    }
    for (int j = t - 2; j >= 1; --j)
        digit[j] = moduli[slot[j] + 2];
    for (int i = 1; i <= t - 1; ++i)
        moduli[i] = digit[t - i];
}

void drawKeyStream(Key &key, const PasswordValues &values)
{
    const int rounds = key.lastModulus / key.length;
    int k = 0;
    int previous = keyStreamStart;
    for (int r = 0; r <= rounds; ++r)
        for (int j = 0; j < key.length; ++j) {
            key.stream[k++] = values[j] + 255 * previous;
            previous = values[j];
        }
}

void drawNoise(Key &key, CipherState &state)
{
    state.generator.seed(seedOf(state.clock()));
    std::uniform_int_distribution<int> uniform(0, largestNoiseWeight);
    key.noiseOffset = noiseOffsetStart;
    for (int j = 0; j <= key.lastModulus; ++j) {
        key.noiseWeights[j] =
            state.random ? state.random(largestNoiseWeight) : uniform(state.generator);
        key.noiseOffset += key.noiseWeights[j];
    }
    key.noiseOffset %= noiseOffsetModulus;
}

} // namespace

int passwordValue(char16_t unit)
{
    const int b = unit & 0xFF;
    if (b < 20)
        return b + 20;
    if (b > 128)
        return b / 2;
    return b;
}

std::array<int, 101> primeTable()
{
    // The primes from 2 on by trial division, then shifted so that position 1 holds 5.
    std::array<int, 104> primes{};
    primes[1] = 1;
    primes[2] = 2;
    primes[3] = 3;
    int count = 3;
    for (int candidate = 5; count < 100; candidate += 2) {
        bool prime = true;
        for (int d = 2; d <= count && primes[d] * primes[d] <= candidate; ++d)
            if (candidate % primes[d] == 0) {
                prime = false;
                break;
            }
        if (prime)
            primes[++count] = candidate;
    }
    std::array<int, 101> table{};
    for (int i = 1; i <= 100; ++i)
        table[i] = primes[i + 3];
    return table;
}

int moduliNeeded(const std::array<int, 101> &moduli, int bytes)
{
    const double target = bytes * singleLog10(256);
    double sum = 0;
    int m = 1;
    do {
        ++m;
        sum += singleLog10(moduli[m]);
    } while (target > sum);
    return m;
}

Key scheduleKey(const QString &password, CipherState &state)
{
    Key key;
    PasswordValues values{};
    key.length = static_cast<int>(std::min<qsizetype>(password.size(), passwordUnitsUsed));
    for (int i = 0; i < key.length; ++i)
        values[i] = passwordValue(password.at(i).unicode());
    key.moduli = primeTable();
    orderByPassword(key.moduli, values);
    key.lastModulus = moduliNeeded(key.moduli, key.length) + 3;
    drawKeyStream(key, values);
    drawNoise(key, state);
    return key;
}

} // namespace quantum
