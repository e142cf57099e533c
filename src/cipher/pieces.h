#pragma once

#include "cipher/line_ciphers.h"
#include "cipher/run_options.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace quantum {

// A text's lines cut into pieces of whole lines, balanced by code units, so
// that threads can share the work and a cancel is answered between pieces.
class Pieces {
public:
    Pieces(const QStringList &lines, qint64 unitsPerPiece);

    qsizetype count() const { return static_cast<qsizetype>(m_units.size()); }
    Lines piece(qsizetype k) const;
    qsizetype firstLine(qsizetype k) const { return m_bounds[k]; }
    qint64 units(qsizetype k) const { return m_units[k]; }
    qint64 totalUnits() const { return m_total; }
    // The threads the options ask for, one where the text is small.
    int threadsFor(const RunOptions &options) const;

private:
    const QStringList &m_lines;
    std::vector<qsizetype> m_bounds; // piece k is lines m_bounds[k] .. m_bounds[k + 1] - 1
    std::vector<qint64> m_units;
    qint64 m_total = 0;
    qint64 m_unitsPerPiece;
};

// What the threads do with the pieces. `work` does all of a piece's work on
// worker `worker` from the sums it starts from, and moves them on; `advance`,
// where the work depends on those sums, only moves them, so that a later
// piece can start before the ones before it are done.
struct PieceWork {
    std::function<Tally(int worker, qsizetype piece, CarriedSums &sums)> work;
    std::function<void(int worker, qsizetype piece, CarriedSums &sums)> advance;
};

struct PiecesDone {
    bool cancelled = false;
    Tally tally;
    CarriedSums sums; // moved on over every piece
};

// Every piece worked on `threads` threads, the calling thread one of them,
// with the same result as one pass in order from `sums`. Stops between pieces
// once the options' cancel is set, and reports the units of the pieces done.
PiecesDone runPieces(const Pieces &pieces, int threads, const RunOptions &options, CarriedSums sums,
                     const PieceWork &work);

} // namespace quantum
