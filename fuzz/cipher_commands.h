#pragma once

#include "cipher/mode_detection.h"

#include "reference_cipher.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace quantum {

struct WorkingState;

namespace fuzz {

// A cipher target's input read as linesFromBytes reads it: the first line is
// the password, the others are the memo's lines. A password of fewer than
// three code units is completed from "key", as the commands refuse it.
struct CipherInput {
    QString password;
    QStringList lines;
};
CipherInput cipherInputFromBytes(const std::uint8_t *data, std::size_t size);

// A seed for startUp made from every byte of the input.
std::uint32_t seedOf(const std::uint8_t *data, std::size_t size);

// Sets the state to what start-up leaves (prime table, alphabets, test 71,
// gpsran at the key stream's start), with a clock and random source fixed by
// `seed`, so that an input always draws the same noise. Assigning keeps the
// state's buffers, which keeps a fuzz run fast: a state per run, reused for
// every input.
void startUp(WorkingState &s, std::uint32_t seed = 0);

// The steps of "Encrypt" before the mode routine: the noise values and the
// key schedule.
void prepareEncrypt(WorkingState &s, const QString &password);

// The mode routine "Encrypt" runs in `mode`.
QStringList encipher(WorkingState &s, CipherMode mode, const QStringList &lines, bool quantum);

// Whether `mode` enciphers the line: not empty, shorter than the mode's
// limit, and for Photon of code units up to U+00FF only.
bool enciphers(CipherMode mode, QStringView line);

// What "Dencrypt" does with the password once the mode is chosen.
QStringList decrypt(WorkingState &s, CipherMode mode, const QString &password,
                    const QStringList &lines);

reference::Mode referenceMode(CipherMode mode);

} // namespace fuzz
} // namespace quantum
