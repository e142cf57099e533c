#pragma once

#include "cipher/cipher_mode.h"

#include <QStringList>

#include <optional>

namespace quantum {

// The mode whose ciphertext the lines look like, or none when the user's
// choice should stand: all code units above 255 is Proton; all below 256 is
// Electron, unless a non-empty line holds only the code units 48..70; all
// upper-case hexadecimal digits is Photon.
std::optional<CipherMode> detectCipherMode(const QStringList &lines);

// Whether every character of the line is one the mode's ciphertext is
// written with: a code unit from U+0100 on (Proton), a Base64 digit
// (Electron), an upper-case hexadecimal digit (Photon).
bool hasCiphertextForm(CipherMode mode, QStringView line);

} // namespace quantum
