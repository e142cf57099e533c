#pragma once

#include "reference_state.h"

#include "cipher/cipher_mode.h"
#include "cipher/local_clock.h"

#include <QString>

// A second, straightforward implementation of the key schedule and the three
// modes, written from the documents independently of the library: big-number
// long division for the factorial digits, a list of free slots for the
// permutation, a byte buffer per line and the classic digit-group routines.
// Enciphering is without noise. The known answers are computed with it, and
// the library's results are compared with it.
namespace reference {

using Mode = quantum::CipherMode;

// Sets yk, xy, an, mask of the state (which must have the alphabets) for the
// password; xy before any raising by Proton.
void keySchedule(reference::State &s, const QString &password);

// The ciphertext of one line, or the line itself when the mode refuses it.
QString encipher(reference::State &s, Mode mode, const QString &line);

// Electron or Photon ciphertext of one line with the "Quantum" noise drawn
// as written, in 64-bit arithmetic and with the Electron noise bounded, from
// the state's test, gpsran, zam and secras and the clock reading `now`; test
// and gpsran move on as the line is enciphered.
QString encipherWithNoise(reference::State &s, Mode mode, const QString &line,
                          const quantum::Moment &now);

// The plaintext of one line as the text area stores it, or the line itself
// when it is not a good ciphertext of this mode and key.
QString decipher(reference::State &s, Mode mode, const QString &line);

} // namespace reference
