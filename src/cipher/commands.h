#pragma once

#include "cipher/cipher_outcome.h"
#include "cipher/mode_detection.h"
#include "cipher/run_options.h"

#include <QString>

#include <memory>
#include <vector>

namespace quantum {

struct CipherState;
struct Key;
class LineEncipherer;
class LineDecipherer;

// Encrypt: every line enciphered in `mode` with the password, with or
// without the "Quantum" noise. A password shorter than shortestPassword is
// refused and changes no line. The result does not depend on the threads:
// the noise sums are carried from line to line as one pass carries them.
CipherOutcome encrypt(CipherState &state, CipherMode mode, const QString &password,
                      const QStringList &lines, bool noise, const RunOptions &options = {});

// Decrypt: every line deciphered in the mode the text shows, or in
// `chosenMode` when the text does not decide; the outcome names the mode
// used. Lines are read without the spaces, tabs and no-break spaces around
// them, as a ciphertext pasted from mail may carry them: a line that
// deciphers is replaced by its plaintext, any other comes back exactly as it
// was, blanks and all, and the counts are of what the mode read. A password
// shorter than shortestPassword is refused and changes no line.
//
// A cancelled encrypt or decrypt returns its lines as given and leaves the
// state exactly as before the call.
CipherOutcome decrypt(CipherState &state, const QString &password, const QStringList &lines,
                      CipherMode chosenMode, const RunOptions &options = {});

// Encrypt over a text that comes in pieces: the key is scheduled once, at
// construction, and the state carried from piece to piece exactly as one
// encrypt over all the lines carries it. A cancelled piece changes nothing.
class Encryption {
public:
    Encryption(CipherState &state, CipherMode mode, const QString &password, bool noise);
    ~Encryption();
    Encryption(const Encryption &) = delete;
    Encryption &operator=(const Encryption &) = delete;

    // The password is too short: next() must not be called.
    bool refused() const { return !m_key; }
    // The piece's outcome, its results numbered within the piece.
    CipherOutcome next(const QStringList &lines, const RunOptions &options = {});

private:
    CipherState &m_state;
    CipherMode m_mode;
    bool m_noise;
    std::unique_ptr<const Key> m_key;
    std::vector<std::unique_ptr<LineEncipherer>> m_workers; // one per thread, made when needed
};

// Decrypt over a text that comes in pieces, in a mode decided beforehand (by
// ModeEvidence over the whole text, as decrypt decides it).
class Decryption {
public:
    Decryption(CipherState &state, const QString &password, CipherMode mode);
    ~Decryption();
    Decryption(const Decryption &) = delete;
    Decryption &operator=(const Decryption &) = delete;

    bool refused() const { return !m_key; }
    // The piece's outcome, lines read without the blanks around them as
    // decrypt reads them.
    CipherOutcome next(const QStringList &lines, const RunOptions &options = {});

private:
    CipherMode m_mode;
    std::unique_ptr<const Key> m_key;
    std::vector<std::unique_ptr<LineDecipherer>> m_workers;
};

} // namespace quantum
