#pragma once

#include "cipher/cipher_mode.h"

#include <QStringList>

#include <optional>

namespace quantum {

// The mode whose ciphertext the lines look like, or none when the user's
// choice should stand: all code units above 255 is Proton; all below 256 is
// Electron, unless a non-empty line holds only the code units 48..70; all
// upper-case hexadecimal digits is Photon. Each line is read without the
// blanks around it (withoutSurroundingBlanks).
std::optional<CipherMode> detectCipherMode(const QStringList &lines);

// The same for a text that comes in pieces: the mode its lines added so far
// show, as detectCipherMode over all of them.
class ModeEvidence {
public:
    void add(const QStringList &lines);
    std::optional<CipherMode> mode() const;

private:
    qint64 m_above255 = 0;
    qint64 m_digitRange = 0;
    qint64 m_hexDigits = 0;
    qint64 m_all = 0;
    bool m_digitLine = false; // a non-empty line of code units 48..70 only
};

} // namespace quantum
