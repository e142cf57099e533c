#pragma once

#include <QStringView>

namespace quantum {

// Whether a line has the form of one mode's ciphertext: every code unit 256 or
// above (Proton), or only the 64 Base64 digits A-Z a-z 0-9 + / (Electron, and
// Photon, whose upper-case hexadecimal digits are Base64 digits too). An empty
// line has no form.
bool looksLikeCiphertext(QStringView line);

// Whether a text, its lines separated by line feeds, holds a non-empty line
// that does not look like ciphertext.
bool holdsPlaintext(QStringView text);

} // namespace quantum
