#pragma once

#include "cipher/cipher_mode.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace quantum::cli {

enum class Command { Encrypt, Decrypt, Radix };

// The four re-encodings of the window's colour strips.
enum class RadixConversion { EncodeTriples, DecodeTriples, EncodeHex, DecodeHex };

// Where the password comes from; the environment and the terminal are asked
// only when no option names a source.
struct PasswordSource {
    std::optional<QString> file;
    std::optional<int> descriptor;
};

struct Options {
    Command command = Command::Encrypt;
    CipherMode mode = CipherMode::Electron; // for decrypt: when the text does not decide
    bool noise = false;                     // "Quantum"
    RadixConversion conversion = RadixConversion::EncodeTriples;
    bool utf16 = false;
    QStringList inputs; // none: standard input; "-" is standard input as well
    QString output;     // empty: standard output
    PasswordSource password;
};

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
    QString message;
};

using ParsedArguments = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

// Reads the arguments after the program's name.
ParsedArguments parseArguments(const QStringList &arguments);

QString helpText();

QString radixName(RadixConversion conversion);

} // namespace quantum::cli
