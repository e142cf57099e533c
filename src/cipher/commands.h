#pragma once

#include "cipher/cipher_outcome.h"

#include <QString>

namespace quantum {

struct CipherState;

// Encrypt: every line enciphered in `mode` with the password, with or
// without the "Quantum" noise. A password shorter than shortestPassword is
// refused and changes no line.
CipherOutcome encrypt(CipherState &state, CipherMode mode, const QString &password,
                      const QStringList &lines, bool noise);

// Decrypt: every line deciphered in the mode the text shows, or in
// `chosenMode` when the text does not decide; the outcome names the mode
// used. A password shorter than shortestPassword is refused and changes no
// line.
CipherOutcome decrypt(CipherState &state, const QString &password, const QStringList &lines,
                      CipherMode chosenMode);

} // namespace quantum
