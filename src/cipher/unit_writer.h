#pragma once

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quantum {

// Joins deciphered bytes two by two into code units, high byte first, an odd
// last byte left over. Zero, the padding, is dropped: the text area never
// holds U+0000.
class UnitWriter {
public:
    explicit UnitWriter(char16_t *out) : m_out(out) {}

    // The most units this many bytes make.
    static qsizetype unitsFor(qsizetype bytes) { return bytes / 2; }

    void add(int byte)
    {
        if (m_high < 0) {
            m_high = byte;
            return;
        }
        if (const int unit = m_high * 256 + byte; unit != 0)
            *m_out++ = static_cast<char16_t>(unit);
        m_high = -1;
    }

    // The bytes of a block, two at a time where no high byte waits.
    void add(const quint8 *bytes, int count)
    {
        int k = 0;
        if (m_high >= 0 && count > 0)
            add(bytes[k++]);
        const int pairs = (count - k) / 2 * 2;
        m_out = keepNonZero(bytes + k, pairs, m_out);
        k += pairs;
        if (k < count)
            m_high = bytes[k];
    }

    char16_t *end() const { return m_out; }

    // The units of `count` bytes at once, written from `out`; returns the end.
    static char16_t *write(const quint8 *bytes, qsizetype count, char16_t *out)
    {
        qsizetype k = 0;
#if defined(__SSE2__)
        // Eight units at a time, kept whole where none is zero, the padding.
        for (; k + 16 <= count; k += 16) {
            const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + k));
            const __m128i units = _mm_or_si128(_mm_slli_epi16(pairs, 8), _mm_srli_epi16(pairs, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), units);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(units, _mm_setzero_si128())) == 0)
                out += 8;
            else
                out = keepNonZero(bytes + k, 16, out);
        }
#endif
        return keepNonZero(bytes + k, count - k, out);
    }

private:
    static char16_t *keepNonZero(const quint8 *bytes, qsizetype count, char16_t *out)
    {
        for (qsizetype k = 0; k + 1 < count; k += 2) {
            const auto unit = static_cast<char16_t>(bytes[k] << 8 | bytes[k + 1]);
            *out = unit;
            out += unit != 0;
        }
        return out;
    }

    char16_t *m_out;
    int m_high = -1; // a high byte waiting for its low byte
};

// Writes each deciphered byte as a code unit of its own, but zero, the padding.
class ByteWriter {
public:
    explicit ByteWriter(char16_t *out) : m_out(out) {}

    static qsizetype unitsFor(qsizetype bytes) { return bytes; }

    void add(const quint8 *bytes, int count) { m_out = keepNonZero(bytes, count, m_out); }

    char16_t *end() const { return m_out; }

    // The units of `count` bytes at once, written from `out`; returns the end.
    static char16_t *write(const quint8 *bytes, qsizetype count, char16_t *out)
    {
        qsizetype k = 0;
#if defined(__SSE2__)
        // Sixteen at a time, kept whole where none is zero, the padding.
        const __m128i zero = _mm_setzero_si128();
        for (; k + 16 <= count; k += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + k));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(sixteen, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8),
                             _mm_unpackhi_epi8(sixteen, zero));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, zero)) == 0)
                out += 16;
            else
                out = keepNonZero(bytes + k, 16, out);
        }
#endif
        return keepNonZero(bytes + k, count - k, out);
    }

private:
    static char16_t *keepNonZero(const quint8 *bytes, qsizetype count, char16_t *out)
    {
        for (qsizetype k = 0; k < count; ++k) {
            *out = bytes[k];
            out += bytes[k] != 0;
        }
        return out;
    }

    char16_t *m_out;
};

} // namespace quantum
