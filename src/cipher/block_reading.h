#pragma once

#include "cipher/instructions.h"
#include "cipher/key_schedule.h"
#include "cipher/residue_system.h"
#include "cipher/wide_block_reader.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace quantum {

// Reads the blocks of enciphered lines whose residues are written as two
// digit characters each, as `digits` describes them: sixteen at a time with
// the wide reader when there is one and it can settle them, otherwise one by
// one with the residue system.
class BlockReader {
public:
    BlockReader(const Key &key, const WideBlockReader::Digits &digits, Instructions instructions)
        : m_digits(digits), m_lastModulus(key.lastModulus), m_length(key.length), m_residues(key),
          m_wide(instructions == Instructions::widest ? WideBlockReader::make(key, digits)
                                                      : nullptr)
    {
    }

    int blockLength() const { return 2 * (m_lastModulus - 1); }

    // The blocks of one line in order; put(bytes) receives the bytes of
    // each. False as soon as a block cannot be read.
    template <typename Put> bool read(const QString &line, Put put)
    {
        const auto *units = reinterpret_cast<const char16_t *>(line.constData());
        const qsizetype blocks = line.size() / blockLength();
        std::array<std::uint64_t, WideBlockReader::groupSize> numbers;
        std::array<quint8, 32> bytes{};
        for (qsizetype first = 0; first < blocks; first += WideBlockReader::groupSize) {
            const int n =
                static_cast<int>(std::min<qsizetype>(WideBlockReader::groupSize, blocks - first));
            const char16_t *group = units + first * blockLength();
            const auto outcome =
                m_wide ? m_wide->read(group, n, numbers.data()) : WideBlockReader::Outcome::unusual;
            if (outcome == WideBlockReader::Outcome::failed)
                return false;
            for (int b = 0; b < n; ++b) {
                if (outcome == WideBlockReader::Outcome::read) {
                    for (int k = 0; k < m_length; ++k)
                        bytes[k] = static_cast<quint8>(numbers[b] >> (8 * k));
                } else if (!readOne(group + b * blockLength(), bytes.data())) {
                    return false;
                }
                put(bytes.data());
            }
        }
        return true;
    }

private:
    // One block: a character that is no digit anywhere makes the line foreign.
    bool readOne(const char16_t *units, quint8 *bytes)
    {
        int foreign = 0;
        for (int k = 2; k <= m_lastModulus; ++k, units += 2) {
            const int first = units[0] < 128 ? m_digits.value[units[0]] : -1;
            const int second = units[1] < 128 ? m_digits.value[units[1]] : -1;
            foreign |= first | second;
            m_readBack[k] = first * m_digits.firstWeight + second * m_digits.secondWeight -
                            m_digits.shift[k - 2];
        }
        return foreign >= 0 && m_residues.decode(m_readBack.data(), bytes);
    }

    WideBlockReader::Digits m_digits;
    int m_lastModulus;
    int m_length; // bytes of a block
    ResidueSystem m_residues;
    std::unique_ptr<WideBlockReader> m_wide;
    std::array<int, 64> m_readBack{};
};

} // namespace quantum
