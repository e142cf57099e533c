// The bodies of the checks for one instruction set: included after
// naming Lanes and QUANTUM_LANES_TARGET, as the library's kernel files do.
#include "cipher/lane_arithmetic.h"
#include "lane_checks.h"

#include <QByteArray>

namespace quantum {
namespace {

// Compares a whole vector of consecutive numbers at a time with the plain % operator. Both ends of
// the range must fit in 32 bits and stay below the limit of the chosen kind.
QUANTUM_LANES_TARGET qint64 firstWrongRemainder(int d, qint64 from, qint64 to, RemainderKind kind)
{
    const float reciprocal = 1.0f / static_cast<float>(d);
    alignas(64) std::int32_t r[Lanes::count];
    for (qint64 first = from; first < to; first += Lanes::count) {
        const V x = plus(Lanes::iota(), static_cast<std::int32_t>(first));
        // The small kind takes its reciprocal from reciprocalUp, the other two the plain quotient
        // 1 / d.
        const V rest = kind == RemainderKind::exact   ? remainder(x, d, reciprocal)
                       : kind == RemainderKind::small ? smallRemainder(x, d, reciprocalUp(d))
                                                      : wideRemainder(x, d, reciprocal);
        Lanes::store(r, rest);
        // The last block may run past `to`, and those lanes must not count. With 8 lanes and the
        // range 0 to 10, the second block holds 8 to 15 but only 8 and 9 are compared.
        for (int i = 0; i < Lanes::count && first + i < to; ++i)
            if (r[i] != (first + i) % d)
                return first + i;
    }
    return -1;
}

QUANTUM_LANES_TARGET int firstWrongShortRemainder(int d)
{
    constexpr int units = 2 * Lanes::count;
    alignas(64) std::uint16_t x[units];
    alignas(64) std::uint16_t r[units];
    // Covers every 16-bit value; 65536 is a multiple of both 16 and 32 units, so no block is
    // partial and the cast below never wraps.
    for (int first = 0; first < 1 << 16; first += units) {
        for (int i = 0; i < units; ++i)
            x[i] = static_cast<std::uint16_t>(first + i);
        Lanes::store(r, shortRemainder(Lanes::load(x), shortDivisor(d)));
        for (int i = 0; i < units; ++i)
            if (r[i] != x[i] % d)
                return x[i];
    }
    return -1;
}

QUANTUM_LANES_TARGET int firstWrongTableEntry(int size)
{
    std::uint8_t table[128];
    // As 37 is odd, the entries below `size` all differ: 11, 48, 85, 122, 31 and so on. They also
    // stay below 0x80, so reading a wrong entry always shows.
    for (int i = 0; i < 128; ++i)
        table[i] = i < size ? static_cast<std::uint8_t>((i * 37 + 11) % 128) : 0x80;
    const auto lookupTable = Lanes::table128(table, size);
    alignas(64) std::uint8_t got[4 * Lanes::count];
    for (int first = 0; first < 128; first += 4 * Lanes::count) {
        alignas(64) std::uint8_t indices[4 * Lanes::count];
        for (int b = 0; b < 4 * Lanes::count; ++b)
            indices[b] = static_cast<std::uint8_t>((first + b) % 128);
        Lanes::store(got, Lanes::lookup(lookupTable, Lanes::load(indices)));
        for (int b = 0; b < 4 * Lanes::count; ++b)
            if (got[b] != table[indices[b]])
                return indices[b];
    }
    return -1;
}

QUANTUM_LANES_TARGET int firstWrongBase64Value()
{
    const QByteArray digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int first = 0; first < 256; first += 4 * Lanes::count) {
        alignas(64) std::uint8_t bytes[4 * Lanes::count];
        alignas(64) std::uint8_t got[4 * Lanes::count];
        for (int b = 0; b < 4 * Lanes::count; ++b)
            bytes[b] = static_cast<std::uint8_t>(first + b);
        Lanes::store(got, Lanes::base64Values(Lanes::load(bytes)));
        for (int b = 0; b < 4 * Lanes::count; ++b) {
            // The position in the string is the expected value, 62 for '+'. Bytes that are not
            // digits give -1, and for them only the top bit is compared.
            const int digit = digits.indexOf(char(bytes[b]));
            if (digit >= 0 ? got[b] != digit : (got[b] & 0x80) == 0)
                return bytes[b];
        }
    }
    return -1;
}

} // namespace
} // namespace quantum
