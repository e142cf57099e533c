#include "cipher/commands.h"

#include "cipher/cipher_state.h"
#include "cipher/ciphertext_form.h"
#include "cipher/electron.h"
#include "cipher/key_schedule.h"
#include "cipher/mode_detection.h"
#include "cipher/photon.h"
#include "cipher/proton.h"

namespace quantum {

namespace {

// Each command reduces the byte sum by its own modulus, even when it refuses.
constexpr qint64 encryptByteSumModulus = 1965;
constexpr qint64 decryptByteSumModulus = 2022;

CipherOutcome refused(CipherMode mode, const QStringList &lines)
{
    CipherOutcome outcome;
    outcome.refused = true;
    outcome.mode = mode;
    outcome.lines = lines;
    outcome.results.assign(static_cast<std::size_t>(lines.size()), LineResult::Empty);
    return outcome;
}

// The lines as deciphering reads them, without the blanks around them, and
// which lines lost some: only those are copied.
struct LinesToRead {
    QStringList lines;
    std::vector<qsizetype> trimmed;
};

LinesToRead linesToRead(const QStringList &lines)
{
    LinesToRead read{lines, {}};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView part = withoutSurroundingBlanks(lines.at(i));
        if (part.size() != lines.at(i).size()) {
            read.lines[i] = part.toString();
            read.trimmed.push_back(i);
        }
    }
    return read;
}

CipherOutcome decipherIn(CipherMode mode, const Key &key, const QStringList &lines)
{
    switch (mode) {
    case CipherMode::Proton:
        return decipherProton(key, lines);
    case CipherMode::Electron:
        return decipherElectron(key, lines);
    case CipherMode::Photon:
        break;
    }
    return decipherPhoton(key, lines);
}

} // namespace

CipherOutcome encrypt(CipherState &state, CipherMode mode, const QString &password,
                      const QStringList &lines, bool noise)
{
    state.byteSum %= encryptByteSumModulus;
    if (password.size() < shortestPassword)
        return refused(mode, lines);
    const Key key = scheduleKey(password, state);
    switch (mode) {
    case CipherMode::Proton:
        return encipherProton(key, lines);
    case CipherMode::Electron:
        return encipherElectron(key, state, lines, noise);
    case CipherMode::Photon:
        break;
    }
    return encipherPhoton(key, state, lines, noise);
}

CipherOutcome decrypt(CipherState &state, const QString &password, const QStringList &lines,
                      CipherMode chosenMode)
{
    state.byteSum %= decryptByteSumModulus;
    if (password.size() < shortestPassword)
        return refused(chosenMode, lines);
    const LinesToRead read = linesToRead(lines);
    const CipherMode mode = detectCipherMode(read.lines).value_or(chosenMode);
    const Key key = scheduleKey(password, state);
    CipherOutcome outcome = decipherIn(mode, key, read.lines);
    // A line that does not decipher comes back exactly as it was given.
    for (const qsizetype i : read.trimmed)
        if (outcome.results[static_cast<std::size_t>(i)] != LineResult::Deciphered)
            outcome.lines[i] = lines.at(i);
    return outcome;
}

} // namespace quantum
