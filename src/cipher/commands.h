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
// used. Lines are read without the spaces, tabs and no-break spaces around
// them, as a ciphertext pasted from mail may carry them: a line that
// deciphers is replaced by its plaintext, any other comes back exactly as it
// was, blanks and all, and the counts are of what the mode read. A password shorter than
// shortestPassword is refused and changes no line.
CipherOutcome decrypt(CipherState &state, const QString &password, const QStringList &lines,
                      CipherMode chosenMode);

} // namespace quantum
