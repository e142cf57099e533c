#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quantum {

// The low byte of each code unit; false when a code unit is above U+00FF.
inline bool lowBytes(const char16_t *units, qsizetype count, std::uint8_t *bytes)
{
    char16_t high = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen at a time: one at a time this was a tenth of Photon's work. The
    // rest as the last sixteen, which overlap those before.
    const __m128i low = _mm_set1_epi16(0x00FF);
    __m128i seen = _mm_setzero_si128();
    const auto sixteen = [&](qsizetype at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at + 8));
        seen = _mm_or_si128(seen, _mm_or_si128(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + at),
                         _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)));
    };
    for (; i + 16 <= count; i += 16)
        sixteen(i);
    if (i < count && count >= 16) {
        sixteen(count - 16);
        i = count;
    }
    const __m128i highBytes = _mm_andnot_si128(low, seen);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(highBytes, _mm_setzero_si128())) != 0xFFFF)
        high = 0x100;
#endif
    for (; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(units[i]);
        high |= units[i];
    }
    return high <= 0xFF;
}

// Two bytes per code unit, the high byte first.
inline void bigEndianBytes(const char16_t *units, qsizetype count, std::uint8_t *bytes)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen at a time: Qt's swap, one at a time, was a twentieth of
    // Electron's work. The rest as the last sixteen, which overlap those
    // before.
    const auto sixteen = [&](qsizetype at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + 2 * at),
                         _mm_or_si128(_mm_slli_epi16(a, 8), _mm_srli_epi16(a, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + 2 * at + 16),
                         _mm_or_si128(_mm_slli_epi16(b, 8), _mm_srli_epi16(b, 8)));
    };
    for (; i + 16 <= count; i += 16)
        sixteen(i);
    if (i < count && count >= 16) {
        sixteen(count - 16);
        i = count;
    }
#endif
    for (; i < count; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(units[i] >> 8);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(units[i]);
    }
}

// The bytes of one line, or of a run of lines, cut into blocks of `length`
// bytes masked with the key stream: byte k of a block becomes (stream[k] xor
// byte) mod 256. Each line's bytes are followed by zeros up to its last
// block, the padding, so that the next line starts a block. A block is handed
// out as 32-bit words, least significant byte first, the block's first byte
// lowest.
class BlockSource {
public:
    static constexpr int maxWords = 5; // 17 bytes

    BlockSource(const int *stream, int length) : m_length(length), m_words((length + 3) / 4)
    {
        for (int k = 0; k < length; ++k) {
            m_mask[k / 4] |= std::uint32_t(stream[k] & 0xFF) << (8 * (k % 4));
            m_keep[k / 4] |= std::uint32_t(0xFF) << (8 * (k % 4));
        }
    }

    // The line alone in `blocks` blocks, two bytes per code unit, high byte
    // first (Proton, Electron).
    void loadUnits(const QString &line, qsizetype blocks)
    {
        clear();
        addUnits(line, blocks);
    }

    // The line alone, one byte per code unit (Photon); false when a code unit
    // is above U+00FF.
    bool loadLowBytes(const QString &line, qsizetype blocks)
    {
        clear();
        return addLowBytes(line, blocks);
    }

    // An empty run.
    void clear() { m_blocks = 0; }

    // The line after the run's blocks, in `blocks` blocks of its own, two
    // bytes per code unit.
    void addUnits(const QString &line, qsizetype blocks)
    {
        std::uint8_t *to = prepare(blocks);
        bigEndianBytes(reinterpret_cast<const char16_t *>(line.constData()), line.size(), to);
        finishLine(2 * line.size(), blocks);
    }

    // The same with one byte per code unit; false, and nothing added, when a
    // code unit is above U+00FF.
    bool addLowBytes(const QString &line, qsizetype blocks)
    {
        std::uint8_t *to = prepare(blocks);
        if (!lowBytes(reinterpret_cast<const char16_t *>(line.constData()), line.size(), to))
            return false;
        finishLine(line.size(), blocks);
        return true;
    }

    // The blocks of the run.
    qsizetype blocks() const { return m_blocks; }

    // The masked words of block b; returns the sum of its masked bytes.
    int block(qsizetype b, std::uint32_t *words) const
    {
        const std::uint8_t *from = m_bytes.data() + b * m_length;
        int sum = 0;
        for (int c = 0; c < m_words; ++c) {
            std::uint32_t w;
            std::memcpy(&w, from + 4 * c, 4);
            w = (fromLittleEndian(w) ^ m_mask[c]) & m_keep[c];
            words[c] = w;
            const std::uint32_t pairs = (w & 0x00FF00FF) + ((w >> 8) & 0x00FF00FF);
            sum += static_cast<int>((pairs & 0xFFFF) + (pairs >> 16));
        }
        return sum;
    }

    // What block() reads, for code that reads many blocks at once: the
    // run's bytes with the padding, and per word the key stream and the
    // bytes that belong to the block.
    const std::uint8_t *bytes() const { return m_bytes.data(); }
    int words() const { return m_words; }
    std::uint32_t maskWord(int c) const { return m_mask[c]; }
    std::uint32_t keepWord(int c) const { return m_keep[c]; }

private:
    // Room for a line of `blocks` blocks after the run's, and to read whole
    // words past them.
    std::uint8_t *prepare(qsizetype blocks)
    {
        const auto needed = static_cast<std::size_t>((m_blocks + blocks) * m_length + 8);
        if (m_bytes.size() < needed)
            m_bytes.resize(std::max(needed, 2 * m_bytes.size()));
        return m_bytes.data() + m_blocks * m_length;
    }

    // Zeros after the line's `count` bytes, up to its last block and past it.
    void finishLine(qsizetype count, qsizetype blocks)
    {
        std::uint8_t *start = m_bytes.data() + m_blocks * m_length;
        std::memset(start + count, 0, static_cast<std::size_t>(blocks * m_length + 8 - count));
        m_blocks += blocks;
    }

    static std::uint32_t fromLittleEndian(std::uint32_t w)
    {
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
            return __builtin_bswap32(w);
        return w;
    }

    int m_length;
    int m_words;
    qsizetype m_blocks = 0;
    std::array<std::uint32_t, maxWords> m_mask{};
    std::array<std::uint32_t, maxWords> m_keep{};
    std::vector<std::uint8_t> m_bytes;
};

} // namespace quantum
