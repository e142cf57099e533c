#pragma once

#include "cli/line_processor.h"

namespace quantum::cli {

// Encrypt and decrypt as the window runs them, on a cipher state of their own
// as start-up leaves it. The password is long enough.
std::unique_ptr<LineProcessor> encryptProcessor(CipherMode mode, const QString &password,
                                                bool noise);
// `mode` is the one the whole text shows, decided beforehand.
std::unique_ptr<LineProcessor> decryptProcessor(CipherMode mode, const QString &password);

} // namespace quantum::cli
