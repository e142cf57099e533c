#pragma once

#include "cipher/local_clock.h"

#include <QtGlobal>

#include <array>
#include <vector>

namespace reference {

// The variables the routines share as the cipher was first written, with
// their index ranges: one object, so each comparison starts from a fresh one.
struct State {
    State();

    int yk = 0;        // password code units in use
    int xy = 0;        // last residue position of a block
    int zam = 0;       // noise offset
    qint64 test = 0;   // running sum of enciphered bytes
    qint64 gpsran = 0; // running sum of Electron residues
    int kontrol = 0;   // zero digits among the three redundant top digits

    std::array<int, 256> an{}, mask{}, secras{}, fn{}, en{}, yn{}, bn{}, cn{}, dn{}, un{}, nn{},
        mn{};
    static constexpr int hizkSide = 257;
    std::vector<int> hizk; // hizkSide x hizkSide, row-major

    // The digit alphabet and each character's position in it.
    std::array<char16_t, 513> gorsel{};
    std::array<char16_t, 513> gorme{};
};

} // namespace reference
