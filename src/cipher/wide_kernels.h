#pragma once

#include "cipher/instructions.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quantum {

class BlockSource;
struct Key;
class ClockShare;
class NoiseClock;
class RunOutput;
struct RunningSums;

// The order in which kernels that write sixteen blocks by permutes take
// their items of 16 bits each (a code unit, or two digit bytes): with the
// rows of items packed two to a vector of 32 items, row k's item of block l
// is packed item 16k + l, and item j of the output is item j % items of block
// j / items.
struct ItemOrder {
    static constexpr int maxItems = 32; // of a block

    int items = 0;
    int vectors = 0; // of 32 items, packed or written: (items + 1) / 2
    int pairs = 0;   // of packed vectors, one permute reading a pair
    // [vector * 32 + i]: the packed item that item i of the output vector is
    std::vector<std::uint16_t> sources;
    // [vector * pairs + pair]: bit i where item i of the vector is in that pair
    std::vector<std::uint32_t> from;
};

// What the vector kernels need of one command to encipher, the same for
// every block: per residue j = 2..lastModulus its modulus, the powers of 256
// that turn a block's bytes into it, its key stream shift and the values of
// each mode's noise.
struct EncipherTables {
    static constexpr int maxBytePairs = 9; // blocks of up to 17 bytes
    static constexpr int maxResidues = 64;

    struct Residue {
        std::array<std::int32_t, maxBytePairs> bytePowers; // 256^2p | 256^(2p+1) << 16, mod b
        std::int32_t modulus;                              // b = moduli[j]
        float reciprocal;                                  // 1/b
        float reciprocalUp;                                // for smallRemainder
        std::int32_t shift;                                // stream[j-2] mod 256
        // Electron's noise
        std::int32_t weight213;      // noise weight w mod 213
        std::int32_t weight31;       // (b + w) mod 31
        std::int32_t modulusPlusOne; // (b + 1) mod 31
        std::int32_t constant;       // (b + 2(j-1)) mod 31
        std::int32_t roomRest;       // (4095 - shift) mod b
        std::int32_t roomSpan;       // b * ((4095 - shift) div b + 1)
        bool electronBounded;        // some a + shift + 30b reaches 4096
        // The same, and b and the shift, in both halves for 16-bit lanes.
        struct {
            std::int32_t modulus, shift, weight213, weight31, modulusPlusOne, constant, roomRest,
                roomSpan;
        } halves;
        // Photon's noise
        std::int32_t photonConstant; // b*j + 3j + b
        bool photonBounded;          // some a leaves fewer than five values of ek below 256
        int photonMostCount;         // of those values, at most: min(5, 256 div b)
        // For 16-bit lanes, in both halves: (b + 2) mod 5 and b*j + 3j + b mod 5.
        std::int32_t photonFactor5, photonConstant5;
    };

    int length = 0; // bytes of a block
    int bytePairs = 0;
    std::vector<Residue> residues;
    std::int32_t offset213 = 0;         // Electron: the noise offset mod 213
    std::array<std::uint8_t, 16> hex{}; // Photon: the hexadecimal digits
    std::int32_t radix = 0;             // Proton: the radix of a residue pair
    // Proton's code units, or the digit pairs of the others, where a block
    // has few enough of them (none for more than ItemOrder::maxItems).
    std::optional<ItemOrder> unitOrder, pairOrder;
};

// The tables of the key; none when its blocks are too large for the kernels.
std::optional<EncipherTables> encipherTables(const Key &key);

// What the vector kernels need of one command to decipher: how the block's
// characters give its residues, and the Chinese remaindering that turns the
// residues into the block's number, in limbs of 15 bits, with the check of the
// three redundant residues, exactly as ResidueSystem::decode settles them.
struct ReaderTables {
    static constexpr int maxLimbs = 11;
    static constexpr int limbBits = 15;

    struct Residue {
        std::int32_t modulus;
        float reciprocal;
        float reciprocalUp;   // for smallRemainder
        std::int32_t shift;   // digit pairs: taken off the value read
        std::int32_t inverse; // of P/modulus, mod modulus (the base residues)
    };

    bool protonUnits = false; // Proton's code units, or pairs of digit characters
    int count = 0;            // residues of a block
    int base = 0;             // the residues that hold the number; three redundant ones follow
    int limbs = 0;            // of the sums below base * P
    int words = 0;            // 32-bit words of a block's bytes
    std::vector<Residue> residues;
    std::vector<std::int32_t> cofactorPairs; // [pair][limb]: limbs of P/m_2p | P/m_2p+1 << 16
    std::array<std::int32_t, maxLimbs> product{};
    // [check][limb pair]: 2^(15l) | 2^(15(l+1)) << 16 mod a redundant modulus
    std::array<std::array<std::int32_t, (maxLimbs + 1) / 2>, 3> checkPowers{};

    // Digit pairs
    std::int32_t weights = 0;               // firstWeight | secondWeight << 16
    std::int32_t digitBase = 0;             // the first character that is a digit
    int digitSpan = 0;                      // from it to the last one
    std::array<std::uint8_t, 128> digits{}; // [c - digitBase], 0x80 where no digit
    bool base64 = false;                    // the digits are Base64's, A = 0 to / = 63

    // Proton
    int units = 0; // code units of a block
    std::int32_t radix = 0;
    float radixReciprocal = 0;
    std::int32_t smallestLow = 0; // a block's filler must be below it
    std::array<std::int32_t, 32> unitShift{};
};

enum class ReadOutcome {
    read,    // words hold each block's bytes
    failed,  // a character is no digit or a block fails the check
    unusual, // a value below zero, which only the classic routines settle
};

// What mode detection counts of a text's code units, each line read without
// the blanks around it.
struct UnitCounts {
    qint64 all = 0;
    qint64 above255 = 0;
    qint64 digitRange = 0;  // 48..70, "0" to "F"
    qint64 hexDigits = 0;   // "0".."9", "A".."F"
    bool digitLine = false; // a non-empty line of code units 48..70 only

    void add(char16_t u)
    {
        above255 += u > 255;
        digitRange += u >= u'0' && u <= u'F';
        hexDigits += (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F');
    }
};

// The kernels of one instruction set; each works on groupSize blocks at once.
struct WideKernels {
    int groupSize;
    // Adds the counts of `count` lines.
    void (*countLines)(const QString *lines, qsizetype count, UnitCounts &counts);
    // Electron's digits of a run's blocks, with or without the noise; sums,
    // clock and share advance as block by block.
    void (*drawElectron)(const EncipherTables &, const BlockSource &, bool noise, RunningSums &,
                         NoiseClock &, ClockShare &, const RunOutput &);
    // The sums moved on over a run's blocks as drawElectron moves them,
    // nothing written.
    void (*advanceElectron)(const EncipherTables &, const BlockSource &, RunningSums &);
    // Photon's digits of a run's blocks; the byte sum advances as block by block.
    void (*drawPhoton)(const EncipherTables &, const BlockSource &, bool noise,
                       std::uint64_t &byteSum, NoiseClock &, const RunOutput &);
    // Proton's code units of a run's blocks.
    void (*writeProton)(const EncipherTables &, const BlockSource &, const RunOutput &);
    // 1 to groupSize blocks from their characters; on `read`, word c of
    // block b is words[c * groupSize + b].
    ReadOutcome (*read)(const ReaderTables &, const char16_t *units, int blocks,
                        std::uint32_t *words);
};

// Null for the scalar set, and where this build or processor lacks the set.
const WideKernels *wideKernels(InstructionSet set);

// The kernels of the set in use, or null.
inline const WideKernels *wideKernels()
{
    return wideKernels(instructionSet());
}

// Lines of at most this many blocks are enciphered and deciphered many at a
// time: one group of AVX-512, two of AVX2, whose second a line of 9 to 16
// blocks left mostly idle (sharing them made 17-character passwords 20-28 %
// faster with AVX2; more blocks gained nothing with AVX-512). None without
// the vector kernels.
inline qsizetype shortLineBlocks()
{
    const WideKernels *kernels = wideKernels();
    return kernels != nullptr ? std::max<qsizetype>(kernels->groupSize, 16) : 0;
}

} // namespace quantum
