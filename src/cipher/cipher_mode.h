#pragma once

#include <QtGlobal>

namespace quantum {

enum class CipherMode { Proton, Electron, Photon };

// The longest line each mode enciphers, in code units; a longer line is left
// as it is.
constexpr qsizetype longestEncipheredLine(CipherMode mode)
{
    switch (mode) {
    case CipherMode::Proton:
        return 599999;
    case CipherMode::Electron:
        return 299999;
    case CipherMode::Photon:
        break;
    }
    return 399999;
}

} // namespace quantum
