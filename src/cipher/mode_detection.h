#pragma once

#include <QStringList>

#include <optional>

namespace quantum {

struct WorkingState;

enum class CipherMode { Proton, Electron, Photon };

// The mode whose ciphertext the lines look like, or none when the user's
// choice should stand: all code units above 255 is Proton; all below 256 is
// Electron, unless a non-empty line holds only the code units 48..70; all
// upper-case hexadecimal digits is Photon. Needs the alphabets.
std::optional<CipherMode> format(const WorkingState &s, const QStringList &lines);

} // namespace quantum
