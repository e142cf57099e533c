#pragma once

#include "cipher/key_schedule.h"
#include "cipher/residue_system.h"
#include "cipher/small_divisor.h"
#include "cipher/wide_block_reader.h"

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace quantum {

// Reads the blocks of enciphered lines: a group at a time with the wide
// reader when there is one and it can settle them, otherwise one by one with
// the residue system. Electron and Photon write each residue as two digit
// characters, as `digits` describes them; Proton a pair of residues in each
// code unit.
class BlockReader {
public:
    BlockReader(const Key &key, const WideBlockReader::Digits &digits)
        : m_digits(digits), m_key(key), m_residues(key), m_wide(WideBlockReader::make(key, digits))
    {
        prepareStreamWords();
    }

    // Proton: the key with an even number of residue positions.
    BlockReader(const Key &evenKey, const WideBlockReader::ProtonUnits &units)
        : m_proton(units), m_byRadix(static_cast<std::uint32_t>(units.radix)), m_key(evenKey),
          m_residues(evenKey), m_wide(WideBlockReader::make(evenKey, units))
    {
        prepareStreamWords();
    }

    int blockLength() const
    {
        return m_proton ? m_key.lastModulus / 2 : 2 * (m_key.lastModulus - 1);
    }

    // The plaintext bytes of a block.
    int blockBytes() const { return m_key.length; }

    // Whether groups of blocks are read at once, and how many.
    int groupSize() const { return m_wide ? m_wide->groupSize() : 0; }

    // The blocks of one line in order; put(bytes) receives the plaintext
    // bytes of each, the key stream taken off. False as soon as a block
    // cannot be read.
    template <typename Put> bool read(const QString &line, Put put)
    {
        const auto *units = reinterpret_cast<const char16_t *>(line.constData());
        const qsizetype blocks = line.size() / blockLength();
        const int group = m_wide ? m_wide->groupSize() : WideBlockReader::maxGroupSize;
        std::array<std::uint32_t, WideBlockReader::maxWords * WideBlockReader::maxGroupSize> words;
        std::array<quint8, 32> bytes{};
        for (qsizetype first = 0; first < blocks; first += group) {
            const int n = static_cast<int>(std::min<qsizetype>(group, blocks - first));
            const char16_t *from = units + first * blockLength();
            const ReadOutcome outcome =
                m_wide ? m_wide->read(from, n, words.data()) : ReadOutcome::unusual;
            if (outcome == ReadOutcome::failed)
                return false;
            for (int b = 0; b < n; ++b) {
                if (outcome == ReadOutcome::read) {
                    storeBytes(words.data() + b, group, bytes.data());
                } else if (!readOne(from + b * blockLength(), bytes.data())) {
                    return false;
                } else {
                    for (int k = 0; k < m_key.length; ++k)
                        bytes[k] ^= static_cast<quint8>(m_key.stream[k]);
                }
                put(bytes.data());
            }
        }
        return true;
    }

    // Blocks one after another, of one line or of lines joined, read a group
    // at a time (a group may span lines): their plaintext bytes follow each
    // other at `bytes`, which has room for three more. A group the wide
    // reader does not settle, for a block that fails or one it leaves to the
    // one-block path, is left unread and reported by unsettled(group), which
    // says whether to go on: its lines are read alone. Only where
    // groupSize() is not 0.
    template <typename Unsettled>
    void readGroups(const char16_t *units, qsizetype blocks, quint8 *bytes, Unsettled unsettled)
    {
        const int group = m_wide->groupSize();
        std::array<std::uint32_t, WideBlockReader::maxWords * WideBlockReader::maxGroupSize> words;
        for (qsizetype first = 0; first < blocks; first += group) {
            const int n = static_cast<int>(std::min<qsizetype>(group, blocks - first));
            if (m_wide->read(units + first * blockLength(), n, words.data()) != ReadOutcome::read) {
                if (!unsettled(first / group))
                    return;
                continue;
            }
            // Each block's last word reaches into the next, written after it.
            for (int b = 0; b < n; ++b)
                storeBytes(words.data() + b, group, bytes + (first + b) * m_key.length);
        }
    }

private:
    // A block's bytes from the words the wide reader gave it, `group` apart,
    // the key stream taken off.
    void storeBytes(const std::uint32_t *words, int group, quint8 *bytes) const
    {
        for (int c = 0; c * 4 < m_key.length; ++c)
            qToLittleEndian<quint32>(words[c * group] ^ m_streamWords[c], bytes + 4 * c);
    }

    // The key stream's bytes four to a word, least significant first.
    void prepareStreamWords()
    {
        for (int k = 0; k < m_key.length; ++k)
            m_streamWords[k / 4] |= std::uint32_t(m_key.stream[k] & 0xFF) << (8 * (k % 4));
    }

    bool readOne(const char16_t *units, quint8 *bytes)
    {
        return m_proton ? readOneUnits(units, bytes) : readOnePairs(units, bytes);
    }

    // Digit pairs: a character that is no digit anywhere makes the line foreign.
    bool readOnePairs(const char16_t *units, quint8 *bytes)
    {
        int foreign = 0;
        for (int k = 2; k <= m_key.lastModulus; ++k, units += 2) {
            const int first = units[0] < 128 ? m_digits.value[units[0]] : -1;
            const int second = units[1] < 128 ? m_digits.value[units[1]] : -1;
            foreign |= first | second;
            m_readBack[k] = first * m_digits.firstWeight + second * m_digits.secondWeight -
                            m_digits.shift[k - 2];
        }
        return foreign >= 0 && m_residues.decode(m_readBack.data(), bytes);
    }

    // Proton: no unit below 256, no remainder below zero, a small filler.
    bool readOneUnits(const char16_t *units, quint8 *bytes)
    {
        const int radix = m_proton->radix;
        bool rejected = false;
        int filler = 0;
        for (int x = 2; x <= m_key.lastModulus; x += 2) {
            const int unit = *units++;
            rejected |= unit < 256; // no Proton text holds one
            const int w = unit - 256 - (m_key.stream[x - 2] & 0xFF);
            int r;
            if (w >= 0) {
                r = static_cast<int>(m_byRadix.remainder(static_cast<std::uint32_t>(w)));
                m_readBack[x] = static_cast<int>(m_byRadix.quotient(static_cast<std::uint32_t>(w)));
            } else {
                r = w % radix;
                m_readBack[x] = (w - r) / radix;
            }
            m_readBack[x + 1] = r;
            filler = r;
            rejected |= r < 0;
        }
        return !rejected && filler < m_proton->smallestLow &&
               m_residues.decode(m_readBack.data(), bytes);
    }

    WideBlockReader::Digits m_digits{};
    std::optional<WideBlockReader::ProtonUnits> m_proton;
    SmallDivisor m_byRadix;
    Key m_key;
    ResidueSystem m_residues;
    std::unique_ptr<WideBlockReader> m_wide;
    std::array<int, 66> m_readBack{};
    std::array<std::uint32_t, WideBlockReader::maxWords> m_streamWords{};
};

} // namespace quantum
