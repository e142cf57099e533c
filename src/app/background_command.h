#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

class QWidget;

// What the work of a command is given: whether the user asked it to stop, and
// where to say how far it has come, of how much (from any thread).
struct CommandProgress {
    const std::atomic<bool> &cancelled;
    std::function<void(qint64 done, qint64 total)> report;
};

// Runs the work of a whole-text command on a thread of its own. The window's
// events go on meanwhile, so it repaints and resizes, while its input waits:
// no other command runs. Past a short delay a dialog shows how far the work
// has come and offers Cancel (Esc as well).
//
// Returns whether the work ran to its end; false when the user cancelled, and
// then nothing the work produced may be kept. An exception that the work
// throws is thrown again here.
bool runInBackground(QWidget *window, const QString &command,
                     const std::function<void(const CommandProgress &)> &work);

// Whether a command's work runs now.
bool isRunningInBackground();

// After how long the progress shows: half a second (QUANTUM_PROGRESS_DELAY_MS
// sets another at start-up), 0 in tests.
void setProgressDelay(int milliseconds);

// How many threads a command's work may use: 0 for one per core, or as many as
// QUANTUM_THREADS says at start-up.
void setWorkThreads(int count);
int workThreads();

// Gives memory the command no longer needs back to the system.
void releaseFreedMemory();
