#pragma once

#include "cipher/wide_block_reader.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quantum {

// Reads the blocks of one enciphered line in order, sixteen at a time with
// the wide reader when there is one and it can settle them, otherwise one by
// one with readOne(units of the block, bytes) -> bool. put(bytes) receives
// the yk bytes of each block. False as soon as a block cannot be read.
template <typename ReadOne, typename Put>
bool readBlocks(const WideBlockReader *reader, const char16_t *units, qsizetype blocks,
                int blockLength, int yk, ReadOne readOne, Put put)
{
    std::array<std::uint64_t, WideBlockReader::groupSize> numbers;
    std::array<quint8, 32> bytes{};
    for (qsizetype first = 0; first < blocks; first += WideBlockReader::groupSize) {
        const int n =
            static_cast<int>(std::min<qsizetype>(WideBlockReader::groupSize, blocks - first));
        const char16_t *group = units + first * blockLength;
        const auto outcome =
            reader ? reader->read(group, n, numbers.data()) : WideBlockReader::Outcome::unusual;
        if (outcome == WideBlockReader::Outcome::failed)
            return false;
        for (int b = 0; b < n; ++b) {
            if (outcome == WideBlockReader::Outcome::read) {
                for (int k = 0; k < yk; ++k)
                    bytes[k] = static_cast<quint8>(numbers[b] >> (8 * k));
            } else if (!readOne(group + b * blockLength, bytes.data())) {
                return false;
            }
            put(bytes.data());
        }
    }
    return true;
}

} // namespace quantum
