#include "cipher/wide_kernels.h"

#include "cipher/alphabets.h"
#include "cipher/key_schedule.h"

#include <algorithm>
#include <cmath>

namespace quantum {

// Each instruction set's file defines its own; null where the build has no such set.
const WideKernels *avx2Kernels();
const WideKernels *avx512Kernels();

const WideKernels *wideKernels(InstructionSet set)
{
    if (!processorHas(set))
        return nullptr;
    switch (set) {
    case InstructionSet::scalar:
        return nullptr;
    case InstructionSet::avx2:
        return avx2Kernels();
    case InstructionSet::avx512:
        break;
    }
    return avx512Kernels();
}

namespace {

ItemOrder itemOrder(int items)
{
    ItemOrder o;
    o.items = items;
    o.vectors = (items + 1) / 2;
    o.pairs = (o.vectors + 1) / 2;
    o.sources.resize(32 * static_cast<std::size_t>(o.vectors));
    o.from.assign(static_cast<std::size_t>(o.vectors * o.pairs), 0);
    for (int j = 0; j < 32 * o.vectors; ++j) {
        const int source = j % items * 16 + j / items;
        o.sources[j] = static_cast<std::uint16_t>(source);
        if (j < 16 * items) // past them, the last vector's items have no source
            o.from[j / 32 * o.pairs + source / 64] |= 1u << (j % 32);
    }
    return o;
}

std::optional<ItemOrder> itemOrderUpTo(int items, int most)
{
    return items <= most ? std::optional(itemOrder(items)) : std::nullopt;
}

// Placing items takes permutes that grow with the square of the items a
// block has, a transpose of digit pairs only with their number: from 12 pairs
// on (passwords of 5 characters and more) the transpose is as fast or faster.
// Code units, packed two to a lane before a transpose, place faster (6
// characters +14 %) or as fast (17 characters) up to the most a block has.
constexpr int mostPairsPlaced = 11;

} // namespace

std::optional<EncipherTables> encipherTables(const Key &key)
{
    if (key.lastModulus - 1 > EncipherTables::maxResidues ||
        (key.length + 1) / 2 > EncipherTables::maxBytePairs)
        return std::nullopt;
    EncipherTables t;
    t.length = key.length;
    t.bytePairs = (key.length + 1) / 2;
    t.offset213 = key.noiseOffset % 213;
    for (int j = 2; j <= key.lastModulus; ++j) {
        EncipherTables::Residue r{};
        const std::int32_t b = key.moduli[j];
        const std::int32_t shift = key.stream[j - 2] & 0xFF;
        r.modulus = b;
        r.reciprocal = 1.0f / static_cast<float>(b);
        // 1/b raised by two units in the last place: see smallRemainder.
        r.reciprocalUp = std::nextafter(std::nextafter(r.reciprocal, 2.0f), 2.0f);
        r.shift = shift;
        r.weight213 = key.noiseWeights[j] % 213;
        r.weight31 = (b + key.noiseWeights[j]) % 31;
        r.modulusPlusOne = (b + 1) % 31;
        r.constant = (b + 2 * (j - 1)) % 31;
        r.roomRest = (4095 - shift) % b;
        r.roomSpan = b * ((4095 - shift) / b + 1);
        r.electronBounded = b - 1 + shift + 30 * b > 4095;
        const auto twice = [](std::int32_t x) { return x | x << 16; };
        r.halves = {twice(b),
                    twice(shift),
                    twice(r.weight213),
                    twice(r.weight31),
                    twice(r.modulusPlusOne),
                    twice(r.constant),
                    twice(r.roomRest),
                    twice(r.roomSpan)};
        r.photonConstant = b * j + 3 * j + b;
        r.photonBounded = (256 - (b - 1)) / b < 5;
        r.photonMostCount = std::min(5, 256 / b);
        r.photonFactor5 = twice((b + 2) % 5);
        r.photonConstant5 = twice(r.photonConstant % 5);
        std::int32_t power = 1;
        for (int p = 0; p < t.bytePairs; ++p) {
            const std::int32_t low = power;
            power = power * 256 % b;
            r.bytePowers[p] = low | power << 16;
            power = power * 256 % b;
        }
        t.residues.push_back(r);
        t.radix = std::max(t.radix, b);
    }
    for (int d = 0; d < 16; ++d)
        t.hex[d] = static_cast<std::uint8_t>(hexDigits()[d]);
    const int count = static_cast<int>(t.residues.size());
    t.unitOrder = itemOrderUpTo((count + 1) / 2, ItemOrder::maxItems);
    t.pairOrder = itemOrderUpTo(count, mostPairsPlaced);
    return t;
}

} // namespace quantum
