#include "cipher/pieces.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace quantum {

namespace {

// A text of fewer pieces than this runs on the calling thread: starting
// threads would cost more than they save.
constexpr qint64 piecesWorthThreads = 4;

// Hands out the pieces. A piece is worked once the sums it starts from are
// known: those of the first piece are given, and each further one's follow
// from the one before it and that one's move of the sums, which its work or
// an advance over it gives. A thread with no piece to work advances over the
// first piece whose move is not known yet.
class Schedule {
public:
    Schedule(const Pieces &pieces, const RunOptions &options, CarriedSums sums,
             const PieceWork &work)
        : m_pieces(pieces), m_options(options), m_work(work), m_count(pieces.count()),
          m_start(static_cast<std::size_t>(m_count)), m_move(static_cast<std::size_t>(m_count)),
          m_moveKnown(static_cast<std::size_t>(m_count), false), m_first(sums),
          m_known(work.advance ? 1 : m_count)
    {
        m_start[0] = sums;
    }

    // Takes pieces until there are none left, on the worker's own enciphering.
    void run(int worker)
    {
        try {
            while (const auto task = take()) {
                CarriedSums sums = task->start;
                if (task->advance) {
                    m_work.advance(worker, task->piece, sums);
                    finish(task->piece, task->start, sums, nullptr);
                } else {
                    const Tally tally = m_work.work(worker, task->piece, sums);
                    finish(task->piece, task->start, sums, &tally);
                }
            }
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            if (!m_error)
                m_error = std::current_exception();
            m_changed.notify_all();
        }
    }

    PiecesDone done() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        PiecesDone result;
        result.cancelled = m_cancelled;
        result.tally = m_tally;
        result.sums = m_first;
        for (const CarriedSums &move : m_move)
            result.sums = result.sums + move;
        return result;
    }

private:
    struct Task {
        qsizetype piece;
        bool advance;
        CarriedSums start;
    };

    std::optional<Task> take()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_error || m_cancelled)
                return std::nullopt;
            if (m_options.cancelled != nullptr && m_options.cancelled->load()) {
                m_cancelled = true;
                m_changed.notify_all();
                return std::nullopt;
            }
            if (m_nextWork == m_count)
                return std::nullopt;
            if (m_nextWork < m_known) {
                const qsizetype k = m_nextWork++;
                // Work that does not depend on its sums starts from zero and
                // gives its move.
                return Task{k, false, m_work.advance ? m_start[k] : CarriedSums{}};
            }
            // The last piece's move starts no other piece.
            m_nextAdvance = std::max(m_nextAdvance, m_known);
            if (m_nextAdvance < m_count - 1)
                return Task{m_nextAdvance++, true, CarriedSums{}};
            // The piece before the first unknown start is being worked.
            m_changed.wait(lock);
        }
    }

    void finish(qsizetype k, const CarriedSums &start, const CarriedSums &sums, const Tally *tally)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_move[k] = sums - start;
            m_moveKnown[k] = true;
            while (m_known < m_count && m_moveKnown[m_known - 1]) {
                m_start[m_known] = m_start[m_known - 1] + m_move[m_known - 1];
                ++m_known;
            }
            if (tally != nullptr) {
                m_tally += *tally;
                m_unitsDone += m_pieces.units(k);
            }
            m_changed.notify_all();
        }
        if (tally != nullptr && m_options.progress) {
            // One report at a time, each of more than the one before.
            const std::lock_guard lock(m_reportMutex);
            const qint64 done = [&] {
                const std::lock_guard counts(m_mutex);
                return m_unitsDone;
            }();
            if (done > m_reported) {
                m_reported = done;
                m_options.progress(done);
            }
        }
    }

    const Pieces &m_pieces;
    const RunOptions &m_options;
    const PieceWork &m_work;
    const qsizetype m_count;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<CarriedSums> m_start; // known for the pieces before m_known
    std::vector<CarriedSums> m_move;
    std::vector<bool> m_moveKnown;
    CarriedSums m_first;
    qsizetype m_known;
    qsizetype m_nextWork = 0;
    qsizetype m_nextAdvance = 0;
    Tally m_tally;
    qint64 m_unitsDone = 0;
    bool m_cancelled = false;
    std::exception_ptr m_error;

    std::mutex m_reportMutex;
    qint64 m_reported = 0;
};

} // namespace

Pieces::Pieces(const QStringList &lines, qint64 unitsPerPiece)
    : m_lines(lines), m_unitsPerPiece(std::max<qint64>(unitsPerPiece, 1))
{
    // Each line counts one more than its code units: its own work, which
    // a text of many empty lines has too.
    m_bounds.push_back(0);
    qint64 weight = 0, units = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        units += lines.at(i).size();
        weight += lines.at(i).size() + 1;
        if (weight >= m_unitsPerPiece || i + 1 == lines.size()) {
            m_bounds.push_back(i + 1);
            m_units.push_back(units);
            m_total += units;
            weight = units = 0;
        }
    }
}

Lines Pieces::piece(qsizetype k) const
{
    return {m_lines.constData() + m_bounds[k],
            static_cast<std::size_t>(m_bounds[k + 1] - m_bounds[k])};
}

int Pieces::threadsFor(const RunOptions &options) const
{
    if (m_total / piecesWorthThreads < m_unitsPerPiece)
        return 1;
    const int asked = options.threads > 0 ? options.threads : QThread::idealThreadCount();
    return static_cast<int>(std::clamp<qsizetype>(asked, 1, count()));
}

PiecesDone runPieces(const Pieces &pieces, int threads, const RunOptions &options, CarriedSums sums,
                     const PieceWork &work)
{
    if (pieces.count() == 0)
        return {false, {}, sums};
    Schedule schedule(pieces, options, sums, work);
    {
        std::vector<std::jthread> helpers;
        for (int worker = 1; worker < threads; ++worker)
            helpers.emplace_back([&schedule, worker] { schedule.run(worker); });
        schedule.run(0);
    }
    return schedule.done();
}

} // namespace quantum
