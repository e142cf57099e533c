#pragma once

#include <QString>

namespace quantum {

// Fills block[0..yk-1] with the bytes z.. of a line, masked with the key
// stream: (mask[k] xor byte) mod 256. Past the line's bytes come zeros, the
// padding. Two bytes per code unit, high byte first.
inline void maskedUnitBytes(const QString &line, qsizetype z, const int *mask, int yk,
                            unsigned char *block)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());
    const qsizetype bytes = 2 * line.size();
    for (int k = 0; k < yk; ++k, ++z) {
        int b = 0;
        if (z < bytes)
            b = (z & 1) ? (units[z >> 1] & 0xFF) : (units[z >> 1] >> 8);
        block[k] = static_cast<unsigned char>((mask[k] ^ b) & 0xFF);
    }
}

// The same with one byte per code unit (the code unit's low byte).
inline void maskedLowBytes(const QString &line, qsizetype z, const int *mask, int yk,
                           unsigned char *block)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());
    const qsizetype bytes = line.size();
    for (int k = 0; k < yk; ++k, ++z) {
        const int b = z < bytes ? (units[z] & 0xFF) : 0;
        block[k] = static_cast<unsigned char>((mask[k] ^ b) & 0xFF);
    }
}

} // namespace quantum
