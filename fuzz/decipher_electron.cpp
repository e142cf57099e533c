// Electron deciphering on arbitrary lines and passwords: the first line is the
// password, the others are the memo (see decipher_check.h for the properties).

#include "decipher_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quantum::fuzz::checkDecipher(quantum::CipherMode::Electron, data, size);
    return 0;
}
