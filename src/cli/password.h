#pragma once

#include "cli/options.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace quantum::cli {

struct PasswordError {
    QString message;
};

using PasswordOrError = std::variant<QString, PasswordError>;

// The password as a file or a descriptor holds it: UTF-8, without the one
// line break (LF or CR LF) that ends it.
PasswordOrError passwordFromBytes(QByteArray bytes, const QString &origin);

// What the user typed the second time must match the first.
PasswordOrError confirmedPassword(const QString &first, const QString &second);

// Whether the password is long enough; the window's words when it is not.
std::optional<PasswordError> tooShort(const QString &password);

// The password from the first source that applies: the options' file or
// descriptor, the environment variable QUANTUM_PASSWORD, or the terminal,
// asked without echo (twice when `confirm`).
PasswordOrError readPassword(const PasswordSource &source, bool confirm);

} // namespace quantum::cli
