#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

namespace quantum {

// How a whole-text command runs: on how many threads, whether the user asked
// to stop, and how far it has come.
struct RunOptions {
    int threads = 0; // 0: one per core; texts below four pieces run on the calling thread
    const std::atomic<bool> *cancelled = nullptr; // polled between pieces of work
    // Code units of the given lines gone through so far, never decreasing, up
    // to all of them; called from any of the threads, one call at a time.
    std::function<void(qint64 unitsDone)> progress;
    // The code units of a piece of work, whole lines each: a cancel is
    // answered within a piece.
    qint64 unitsPerPiece = 1 << 16;
};

} // namespace quantum
