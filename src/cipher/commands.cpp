#include "cipher/commands.h"

#include "cipher/cipher_state.h"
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
    const CipherMode mode = detectCipherMode(lines).value_or(chosenMode);
    const Key key = scheduleKey(password, state);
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

} // namespace quantum
