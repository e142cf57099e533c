/*
 * Picks the implementation for a mode and runs a whole text through it in a single pass. Both
 * passes start from a blank outcome, let the implementation write the lines it changes through a
 * sink, then settle the lines left unwritten and copy the unit counts. Enciphering also carries
 * two running sums out of the state and back, so consecutive calls on one state continue from each
 * other.
 */
#include "cipher/line_ciphers.h"

#include "cipher/cipher_state.h"
#include "cipher/electron.h"
#include "cipher/photon.h"
#include "cipher/proton.h"

namespace quantum {

// Proton takes neither noise nor clock, so both have no effect in that mode.
std::unique_ptr<LineEncipherer> lineEncipherer(CipherMode mode, const Key &key, bool noise,
                                               const std::function<Moment()> &clock)
{
    switch (mode) {
    case CipherMode::Proton:
        return protonEncipherer(key);
    case CipherMode::Electron:
        return electronEncipherer(key, noise, clock);
    case CipherMode::Photon:
        break;
    }
    return photonEncipherer(key, noise, clock);
}

std::unique_ptr<LineDecipherer> lineDecipherer(CipherMode mode, const Key &key)
{
    switch (mode) {
    case CipherMode::Proton:
        return protonDecipherer(key);
    case CipherMode::Electron:
        return electronDecipherer(key);
    case CipherMode::Photon:
        break;
    }
    return photonDecipherer(key);
}

// The pointers hold only while neither container is resized.
LineSink sinkOf(CipherOutcome &outcome)
{
    return {outcome.lines.data(), outcome.results.data()};
}

CipherOutcome encipherInMode(const Key &key, CipherState &state, CipherMode mode,
                             const QStringList &lines, bool noise)
{
    CipherOutcome outcome = blankOutcome(mode, lines.size());
    // The sums are carried unsigned, so an overflow wraps modulo 2^64 instead of being undefined.
    CarriedSums sums{static_cast<std::uint64_t>(state.byteSum),
                     static_cast<std::uint64_t>(state.residueSum)};
    const Tally tally =
        lineEncipherer(mode, key, noise, state.clock)->encipher(lines, sums, sinkOf(outcome));
    keepUnwrittenLines(outcome, lines);
    outcome.unitsRead = tally.read;
    outcome.unitsWritten = tally.written;
    state.byteSum = static_cast<qint64>(sums.bytes);
    state.residueSum = static_cast<qint64>(sums.residues);
    return outcome;
}

CipherOutcome decipherInMode(const Key &key, CipherMode mode, const QStringList &lines)
{
    CipherOutcome outcome = blankOutcome(mode, lines.size());
    const Tally tally = lineDecipherer(mode, key)->decipher(lines, sinkOf(outcome));
    keepUnwrittenLines(outcome, lines);
    outcome.unitsRead = tally.read;
    outcome.unitsWritten = tally.written;
    return outcome;
}

} // namespace quantum
