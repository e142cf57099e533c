#pragma once

#include <QtGlobal>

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
        for (; k + 1 < count; k += 2)
            if (const int unit = bytes[k] * 256 + bytes[k + 1]; unit != 0)
                *m_out++ = static_cast<char16_t>(unit);
        if (k < count)
            m_high = bytes[k];
    }

    char16_t *end() const { return m_out; }

private:
    char16_t *m_out;
    int m_high = -1; // a high byte waiting for its low byte
};

// Writes each deciphered byte as a code unit of its own, but zero, the padding.
class ByteWriter {
public:
    explicit ByteWriter(char16_t *out) : m_out(out) {}

    static qsizetype unitsFor(qsizetype bytes) { return bytes; }

    void add(const quint8 *bytes, int count)
    {
        for (int k = 0; k < count; ++k)
            if (bytes[k] != 0)
                *m_out++ = bytes[k];
    }

    char16_t *end() const { return m_out; }

private:
    char16_t *m_out;
};

} // namespace quantum
