#pragma once

#include "cipher/cipher_outcome.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace quantum {

struct CipherState;

namespace fuzz {

// A cipher target's input read as linesFromBytes reads it: the first line is
// the password, the others are the text's lines. A password of fewer than
// three code units is completed from "key", as the commands refuse it.
struct CipherInput {
    QString password;
    QStringList lines;
};
CipherInput cipherInputFromBytes(const std::uint8_t *data, std::size_t size);

// A seed for startedState made from every byte of the input.
std::uint32_t seedOf(const std::uint8_t *data, std::size_t size);

// A cipher state as start-up leaves it, with a clock and random source fixed
// by `seed`, so that an input always draws the same noise.
CipherState startedState(std::uint32_t seed = 0);

} // namespace fuzz
} // namespace quantum
