#pragma once

#include "cipher/cipher_mode.h"
#include "cipher/wide_kernels.h"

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
    UnitCounts m_counts;
};

} // namespace quantum
