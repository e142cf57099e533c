#pragma once

#include "cipher/cipher_outcome.h"
#include "cipher/local_clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace quantum {

struct CipherState;
struct Key;

// A run of consecutive lines of a text.
using Lines = std::span<const QString>;

// Where the work on a run of lines writes: the outcome's lines and results
// from the run's first line on. Only a line the work changes is written; the
// others keep what the outcome holds, the lines as given.
struct LineSink {
    QString *lines;
    LineResult *results;
};

// The code units a run of lines read and wrote, as the status line counts them.
struct Tally {
    qint64 read = 0;
    qint64 written = 0;

    Tally &operator+=(const Tally &other)
    {
        read += other.read;
        written += other.written;
        return *this;
    }
};

// The running sums the noise draws from (CipherState's byteSum and
// residueSum), carried from line to line. Enciphering moves them on by what
// the lines hold, whatever the sums they start from, so the moves of
// consecutive runs add up.
struct CarriedSums {
    std::uint64_t bytes = 0;
    std::uint64_t residues = 0;

    CarriedSums operator+(const CarriedSums &o) const
    {
        return {bytes + o.bytes, residues + o.residues};
    }
    CarriedSums operator-(const CarriedSums &o) const
    {
        return {bytes - o.bytes, residues - o.residues};
    }
    bool operator==(const CarriedSums &) const = default;
};

// One mode's enciphering with one key, for one thread at a time.
class LineEncipherer {
public:
    virtual ~LineEncipherer() = default;
    // The lines enciphered from the sums, which move on as one pass moves them.
    virtual Tally encipher(Lines lines, CarriedSums &sums, LineSink out) = 0;
    // The same move of the sums, nothing written: what a later run needs to
    // start from.
    virtual void advance(Lines lines, CarriedSums &sums) = 0;
};

// One mode's deciphering with one key, for one thread at a time.
class LineDecipherer {
public:
    virtual ~LineDecipherer() = default;
    virtual Tally decipher(Lines lines, LineSink out) = 0;
};

// The enciphering of `mode`, with or without the "Quantum" noise, which reads `clock`.
std::unique_ptr<LineEncipherer> lineEncipherer(CipherMode mode, const Key &key, bool noise,
                                               const std::function<Moment()> &clock);
std::unique_ptr<LineDecipherer> lineDecipherer(CipherMode mode, const Key &key);

// The lines in one pass in `mode`, whatever the text looks like; enciphering
// moves the state's sums on. A line the mode cannot process comes back as it was.
CipherOutcome encipherInMode(const Key &key, CipherState &state, CipherMode mode,
                             const QStringList &lines, bool noise);
CipherOutcome decipherInMode(const Key &key, CipherMode mode, const QStringList &lines);

// The outcome's lines and results as a sink, its lines detached first so that
// threads can write different lines at once.
LineSink sinkOf(CipherOutcome &outcome);

} // namespace quantum
