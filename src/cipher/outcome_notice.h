#pragma once

#include "cipher/cipher_outcome.h"

#include <QString>

#include <vector>

namespace quantum {

// What the user of a cipher command must be told about its result: a main
// sentence and the reasons, with what to do. Empty when all went as asked.
struct Notice {
    QString text;
    QString detail;

    bool isEmpty() const { return text.isEmpty(); }
};

// After Encrypt: the non-empty lines left as they were (too long for the
// mode, or beyond Latin-1 for Photon), how many, the first few numbers and
// why; and, when `passwordCut`, that only the password's first
// passwordUnitsUsed characters are used.
Notice encryptNotice(const CipherOutcome &outcome, bool passwordCut);

// After Decrypt: the lines written in the mode's characters that failed its
// check, and that the password is probably wrong when no line deciphered.
// Lines that are not ciphertext at all pass silently: a text may mix both.
Notice decryptNotice(const CipherOutcome &outcome);

// Why a line was left as it was, for a list of lines one a line ("too long
// for Electron, which ..."); empty for the results that change the line.
QString lineLeftReason(LineResult result, CipherMode mode);

// The 0-based indexes of the lines a notice speaks of, at most `limit` of them.
std::vector<qsizetype> noticedLines(const CipherOutcome &outcome, qsizetype limit);

} // namespace quantum
