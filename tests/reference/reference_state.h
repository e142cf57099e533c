#pragma once

#include "cipher/local_clock.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

namespace reference {

// What the reference routines share, as the cipher was first written: plain
// arrays indexed from the positions the documents use (a block's residues are
// 2..lastModulus). One object per comparison.
struct State {
    State();

    int length = 0;      // password code units in use: the bytes of a block
    int lastModulus = 0; // residues are taken modulo moduli[2..lastModulus]
    int noiseOffset = 0;
    qint64 byteSum = 0;    // running sum of enciphered bytes
    qint64 residueSum = 0; // running sum of Electron residues
    int zeroChecks = 0;    // zeros among the three redundant top mixed-radix digits

    std::array<int, 256> moduli{}, stream{}, noiseWeights{};
    // The digit routines' arrays: the block's base-256 digits (1-based), its
    // residues, the values read back, those reduced, the partial sums, the
    // mixed-radix digits, the base-256 digits regained, and scratch.
    std::array<int, 256> blockDigits{}, residues{}, readBack{}, reduced{}, partialSums{},
        mixedRadix{}, digits{}, scratch{}, powers{};
    static constexpr int productSide = 257;
    std::vector<int> products; // productSide x productSide, row-major

    // The digit alphabet and each character's position in it.
    std::array<char16_t, 513> digit{};
    std::array<char16_t, 513> digitPosition{};
};

} // namespace reference
