/*
 * Runs the encrypt and decrypt commands: a key is made from the password, the lines are split into
 * pieces, and one worker per thread writes its results straight into the outcome. The constructors
 * reduce the byte sum and schedule the key once; next() may then run for one batch of lines after
 * another. Encryption stores the noise sums in the shared state only after a completed run, so
 * each batch goes on where the last one ended. encrypt and decrypt wrap a single next() and also
 * undo the constructor's changes when cancelled.
 */
#include "cipher/commands.h"

#include "cipher/cipher_state.h"
#include "cipher/ciphertext_form.h"
#include "cipher/key_schedule.h"
#include "cipher/line_ciphers.h"
#include "cipher/pieces.h"

#include <optional>

namespace quantum {

namespace {

// Each command reduces the byte sum by its own modulus, even when it refuses.
constexpr qint64 encryptByteSumModulus = 1965;
constexpr qint64 decryptByteSumModulus = 2022;

// A null key is what refused() tests for. The length is checked first, so a refused password never
// reaches the key schedule and the generator is not re-seeded.
std::unique_ptr<const Key> keyFor(const QString &password, CipherState &state)
{
    if (password.size() < shortestPassword)
        return nullptr;
    return std::make_unique<const Key>(scheduleKey(password, state));
}

CipherOutcome refusedOutcome(CipherMode mode, const QStringList &lines)
{
    CipherOutcome outcome = untouchedOutcome(mode, lines);
    outcome.refused = true;
    return outcome;
}

CipherOutcome cancelledOutcome(CipherMode mode, const QStringList &lines)
{
    CipherOutcome outcome = untouchedOutcome(mode, lines);
    outcome.cancelled = true;
    return outcome;
}

// The sink from the piece's first line on.
LineSink sinkFrom(const LineSink &sink, qsizetype first)
{
    return {sink.lines + first, sink.results + first};
}

// The lines of a piece as deciphering reads them, without the blanks around
// them; only the lines that have some are copied, into `copies`.
Lines withoutBlanks(Lines lines, std::vector<QString> &copies)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QStringView read = withoutSurroundingBlanks(lines[i]);
        // Stripping only shortens a line, so equal sizes mean there was nothing to strip.
        if (read.size() == lines[i].size())
            continue;
        // The first line with blanks brings in the whole piece, so that indexes in `copies` match
        // those in `lines`. `copies` must arrive empty and outlive the returned lines.
        if (copies.empty())
            copies.assign(lines.begin(), lines.end());
        copies[i] = read.toString();
    }
    return copies.empty() ? lines : Lines(copies);
}

// Only ever adds workers, so a later run with fewer threads leaves some idle. It is called before
// the run starts, because the pieces index the vector from their threads.
template <typename Worker, typename Make>
void keepWorkers(std::vector<std::unique_ptr<Worker>> &workers, int threads, Make make)
{
    while (workers.size() < static_cast<std::size_t>(threads))
        workers.push_back(make());
}

} // namespace

Encryption::Encryption(CipherState &state, CipherMode mode, const QString &password, bool noise)
    : m_state(state), m_mode(mode), m_noise(noise)
{
    // Done once per command and not in next(), where it would break the sum carried between
    // batches. A sum of 2000 becomes 35 here, even if the password is then refused.
    state.byteSum %= encryptByteSumModulus;
    m_key = keyFor(password, state);
}

// Defined here because the header only declares Key and the worker classes, which unique_ptr needs
// complete to delete them.
Encryption::~Encryption() = default;

CipherOutcome Encryption::next(const QStringList &lines, const RunOptions &options)
{
    Q_ASSERT(!refused());
    const Pieces pieces(lines, options.unitsPerPiece);
    const int threads = pieces.threadsFor(options);
    keepWorkers(m_workers, threads,
                [&] { return lineEncipherer(m_mode, *m_key, m_noise, m_state.clock); });

    CipherOutcome outcome = blankOutcome(m_mode, lines.size());
    // The sink points into the outcome, which already has a slot for every line; each piece writes
    // from its own first line on, so no two pieces share a slot.
    const LineSink sink = sinkOf(outcome);
    PieceWork work;
    work.work = [&](int worker, qsizetype k, CarriedSums &sums) {
        return m_workers[worker]->encipher(pieces.piece(k), sums,
                                           sinkFrom(sink, pieces.firstLine(k)));
    };
    // Only the noise reads the sums a line starts from; without it they just add up.
    if (m_noise && m_mode != CipherMode::Proton)
        work.advance = [&](int worker, qsizetype k, CarriedSums &sums) {
            // Moves the sums past a piece without writing its lines, so a later piece can learn
            // its starting sums before this one is enciphered.
            m_workers[worker]->advance(pieces.piece(k), sums);
        };
    const PiecesDone done = runPieces(pieces, threads, options,
                                      {static_cast<std::uint64_t>(m_state.byteSum),
                                       static_cast<std::uint64_t>(m_state.residueSum)},
                                      work);
    // Leaves before the sums are stored, and drops whatever lines were already written.
    if (done.cancelled)
        return cancelledOutcome(m_mode, lines);
    keepUnwrittenLines(outcome, lines);
    outcome.unitsRead = done.tally.read;
    outcome.unitsWritten = done.tally.written;
    m_state.byteSum = static_cast<qint64>(done.sums.bytes);
    m_state.residueSum = static_cast<qint64>(done.sums.residues);
    return outcome;
}

Decryption::Decryption(CipherState &state, const QString &password, CipherMode mode) : m_mode(mode)
{
    state.byteSum %= decryptByteSumModulus;
    m_key = keyFor(password, state);
}

Decryption::~Decryption() = default;

CipherOutcome Decryption::next(const QStringList &lines, const RunOptions &options)
{
    Q_ASSERT(!refused());
    const Pieces pieces(lines, options.unitsPerPiece);
    const int threads = pieces.threadsFor(options);
    keepWorkers(m_workers, threads, [&] { return lineDecipherer(m_mode, *m_key); });

    CipherOutcome outcome = blankOutcome(m_mode, lines.size());
    const LineSink sink = sinkOf(outcome);
    PieceWork work;
    // A line that does not decipher is given back as it came, blanks and
    // all: the blanks are taken out only for the decipherer.
    work.work = [&](int worker, qsizetype k, CarriedSums &) {
        // Local to the call, so pieces on different threads never share it, and alive until
        // decipher returns.
        std::vector<QString> copies;
        return m_workers[worker]->decipher(withoutBlanks(pieces.piece(k), copies),
                                           sinkFrom(sink, pieces.firstLine(k)));
    };
    // Deciphering carries no sums, so they start from zero and are not read back.
    const PiecesDone done = runPieces(pieces, threads, options, {}, work);
    if (done.cancelled)
        return cancelledOutcome(m_mode, lines);
    keepUnwrittenLines(outcome, lines);
    outcome.unitsRead = done.tally.read;
    outcome.unitsWritten = done.tally.written;
    return outcome;
}

CipherOutcome encrypt(CipherState &state, CipherMode mode, const QString &password,
                      const QStringList &lines, bool noise, const RunOptions &options)
{
    // Copied before the constructor runs, since that already reduces the byte sum and re-seeds the
    // generator. Only cancelling restores the copy; a refusal keeps the reduced sum.
    const CipherState before = state;
    Encryption encryption(state, mode, password, noise);
    if (encryption.refused())
        return refusedOutcome(mode, lines);
    CipherOutcome outcome = encryption.next(lines, options);
    if (outcome.cancelled)
        state = before;
    return outcome;
}

CipherOutcome decrypt(CipherState &state, const QString &password, const QStringList &lines,
                      CipherMode chosenMode, const RunOptions &options)
{
    const CipherState before = state;
    // A password that will be refused skips the scan of the text, and the refused outcome then
    // names the chosen mode.
    const CipherMode mode = password.size() < shortestPassword
                                ? chosenMode
                                : detectCipherMode(lines).value_or(chosenMode);
    Decryption decryption(state, password, mode);
    if (decryption.refused())
        return refusedOutcome(mode, lines);
    CipherOutcome outcome = decryption.next(lines, options);
    if (outcome.cancelled)
        state = before;
    return outcome;
}

} // namespace quantum
