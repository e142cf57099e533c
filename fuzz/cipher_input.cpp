/*
 * Turns raw fuzz bytes into a password with lines, and into a repeatable cipher state whose clock
 * and noise follow from the seed alone.
 */
#include "cipher_input.h"

#include "fuzz_input.h"

#include "cipher/cipher_state.h"

#include <random>

namespace quantum::fuzz {

CipherInput cipherInputFromBytes(const std::uint8_t *data, std::size_t size)
{
    CipherInput input;
    input.lines = linesFromBytes(data, size);
    if (!input.lines.isEmpty())
        input.password = input.lines.takeFirst();
    // The completion starts at the password's own length, so "a" becomes "aey" and an empty one
    // "key".
    if (input.password.size() < 3)
        input.password += QStringView(u"key").mid(input.password.size());
    return input;
}

std::uint32_t seedOf(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

CipherState startedState(std::uint32_t seed)
{
    CipherState s;
    const Moment now{40000 + qint64(seed % 20000), double(seed >> 8 & 0xFFFF) / 65536.0};
    s.clock = [now] { return now; };
    // Draws run from 0 to upper inclusive, hence the + 1.
    s.random = [generator = std::minstd_rand(seed + 1)](int upper) mutable {
        return int(generator() % std::uint32_t(upper + 1));
    };
    return s;
}

} // namespace quantum::fuzz
