#pragma once

#include "reference_state.h"

#include "cipher/cipher_mode.h"
#include "cipher/local_clock.h"

#include <QString>

#include <functional>

// A second, straightforward implementation of the key schedule and the three
// modes, written from the documents apart from the library: big-number long
// division for the factorial digits, a list of free slots for the
// permutation, its own digit alphabet and noise weights, residues by the
// routines as written, and deciphering by Chinese remaindering on big
// numbers. The known answers are computed with it, and the library's results
// are compared with it.
namespace reference {

using Mode = quantum::CipherMode;

// Sets length, lastModulus, moduli, stream, noise weights and offset for the
// password; lastModulus before any raising by Proton. The noise weights come
// from `random` when given, otherwise from a Mersenne twister seeded by the
// clock's milliseconds, as the program draws them.
void keySchedule(State &s, const QString &password, const std::function<quantum::Moment()> &clock,
                 const std::function<int(int)> &random = {});

// The ciphertext of one line without noise, or the line itself when the
// mode refuses it.
QString encipher(State &s, Mode mode, const QString &line);

// Electron or Photon ciphertext of one line with the "Quantum" noise drawn
// as written, in 64-bit arithmetic and with the Electron noise bounded, from
// the state's running sums, noise weights and offset and the clock reading
// `now`; the sums move on as the line is enciphered.
QString encipherWithNoise(State &s, Mode mode, const QString &line, const quantum::Moment &now);

// How a block's number is found from its residues: by Chinese remaindering
// on big numbers, or by the digit routines as first written (slow; what the
// benchmark compares with). Values read back below zero always take the
// routines as written.
enum class Remaindering { bigNumbers, asWritten };

// The plaintext of one line as the text area stores it, or the line itself
// when it is not a good ciphertext of this mode and key.
QString decipher(State &s, Mode mode, const QString &line,
                 Remaindering remaindering = Remaindering::bigNumbers);

} // namespace reference
