// Photon deciphering on arbitrary lines and passwords, and on damaged
// ciphertexts (see decipher_check.h for the input and the properties).

#include "decipher_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quantum::fuzz::checkDecipher(quantum::CipherMode::Photon, data, size);
    return 0;
}
