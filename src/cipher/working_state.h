#pragma once

#include "cipher/local_clock.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace quantum {

// The working state shared by the key schedule, the cipher modes, the radix
// encodings and the form's handlers. One object holds it all, so a test can
// start from a fresh one. Names follow the program's own vocabulary.
struct WorkingState {
    WorkingState();

    // Key schedule and cipher blocks.
    int yk = 0;      // password code units in use, at most 17
    int xy = 0;      // last residue position of a block
    int zam = 0;     // random offset of the Electron noise
    qint64 test = 0; // running sum feeding the Electron and Photon noise
    int kontrol = 0; // zero digits among the three redundant top digits
    int rt = 0;      // scratch of the Photon decryption

    // Counts of the last memo-wide command: code units read and written.
    qint64 karsayg = 0;
    qint64 karsayc = 0;

    qint64 gpsran = 0; // running sum of every residue drawn by the Electron noise

    // Form-wide values.
    int activ = 0;      // palette target: 0 password box, 1 nowhere, 2 text area
    int tur = 0;        // font size step of the colour strips
    int uzerineyaz = 0; // Save presses that found the file already there

    QString uhaber;  // line being read
    QString usonuc;  // line being built
    QString onlu;    // text of the modular power calculator
    QString dilisim; // code of the interface language applied last

    std::array<int, 512> sifre{};
    std::array<int, 256> an{}, mask{}, secras{}, fn{}, en{}, yn{}, bn{}, cn{}, dn{}, un{}, nn{},
        mn{}, enr{}, enk{};
    std::vector<int> hizk; // 257 x 257, row-major: hizk[v * 257 + (k - 2)]

    // Line buffers: they grow with the longest line handled so far.
    std::vector<int> dizi, fark, sec;
    std::vector<char16_t> sira;

    // Display alphabets, built once by bak() and foton().
    std::array<char16_t, 513> gorsel{};
    std::array<char16_t, 513> gorme{};
    std::array<int, 513> goksel{};
    std::vector<int> fot; // 65537 entries

    static constexpr int hizkSide = 257;

    // What the noise reads from outside; tests replace both.
    std::function<Moment()> clock = localNow;
    std::function<int(int upper)> random; // uniform 0..upper; empty: the generator below
    std::mt19937 generator;               // re-seeded from the clock by xoryap
};

} // namespace quantum
