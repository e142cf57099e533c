#pragma once

#include "cipher/cipher_outcome.h"

#include <QStringView>

namespace quantum {

// Whether every character of the line is one the mode's ciphertext is
// written with: a code unit from U+0100 on (Proton), a Base64 digit
// (Electron), an upper-case hexadecimal digit (Photon).
bool hasCiphertextForm(CipherMode mode, QStringView line);

// What a non-empty line that does not decipher in `mode` is called: a line
// in the mode's characters failed the check, any other is no ciphertext.
LineResult undecipheredResult(CipherMode mode, QStringView line);

// Whether a non-empty line has the form of some mode's ciphertext (Photon's
// digits are Base64 digits too).
bool looksLikeCiphertext(QStringView line);

// Whether a text, its lines separated by line feeds, holds a non-empty line
// that does not look like ciphertext.
bool holdsPlaintext(QStringView text);

// The line without the spaces, tabs and no-break spaces that mail and chat
// leave around a pasted ciphertext. No mode writes them, so what is left is
// what deciphering and mode detection read.
inline QStringView withoutSurroundingBlanks(QStringView line)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; };
    qsizetype first = 0;
    qsizetype end = line.size();
    while (first < end && blank(line[first]))
        ++first;
    while (end > first && blank(line[end - 1]))
        --end;
    return line.sliced(first, end - first);
}

} // namespace quantum
