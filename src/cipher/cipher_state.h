#pragma once

#include "cipher/key_stream_start.h"
#include "cipher/local_clock.h"

#include <QtGlobal>

#include <functional>
#include <random>

namespace quantum {

// What the cipher carries from one command to the next, and what its noise
// reads from outside. A fresh object is the state at start-up; tests replace
// the clock and the random source.
struct CipherState {
    // Running sums that the "Quantum" noise draws from: of the masked bytes
    // the Electron and Photon modes encipher, and of every residue Electron
    // writes. They only grow, and every command reduces the first.
    qint64 byteSum = 71;
    qint64 residueSum = keyStreamStart;

    std::function<Moment()> clock = localNow;
    std::function<int(int upper)> random; // uniform 0..upper; empty: the generator below
    std::mt19937 generator;               // re-seeded from the clock by every key schedule
};

} // namespace quantum
