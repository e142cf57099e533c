#pragma once

#include "cipher/cipher_mode.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace quantum {

// What a command did with one line.
enum class LineResult : std::uint8_t {
    Empty, // nothing to do
    Enciphered,
    TooLong,      // left as it is: longer than the mode enciphers
    BeyondLatin1, // left as it is: Photon, and a character above U+00FF
    Deciphered,
    NotCiphertext, // left as it is: not written in the mode's ciphertext characters
    FailedCheck,   // left as it is: the mode's characters, but not a ciphertext of this
                   // password: a wrong password, or the line was changed
};

// A whole-text cipher command's result: the lines as the text area stores
// them, what happened to each, and the code units read and written as the
// status line counts them.
struct CipherOutcome {
    bool refused = false;   // the password was too short: nothing was done
    bool cancelled = false; // stopped on request: nothing was done
    CipherMode mode = CipherMode::Electron;
    QStringList lines;
    std::vector<LineResult> results;
    qint64 unitsRead = 0;
    qint64 unitsWritten = 0;

    // The 1-based numbers of the lines with this result, at most `limit` of them.
    QList<qsizetype> linesWith(LineResult result, qsizetype limit) const;
    qsizetype count(LineResult result) const;
};

// The lines as given, every one Empty and nothing counted: what a refused or
// cancelled command returns.
CipherOutcome untouchedOutcome(CipherMode mode, const QStringList &lines);

// Where the work of a command starts when it writes most lines: room for
// `lines` lines, none written yet, every one Empty. Copies of the lines given
// would cost a reference each, only for the written lines to drop it again.
CipherOutcome blankOutcome(CipherMode mode, qsizetype lines);

// Every line the work did not write, as given: those with nothing to do and
// those left as they were.
void keepUnwrittenLines(CipherOutcome &outcome, const QStringList &lines);

} // namespace quantum
