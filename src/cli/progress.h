#pragma once

#include <QString>

#include <chrono>

namespace quantum::cli {

// A line on standard error that tells how far a long command has come: only
// when standard error is a terminal, and only once the work has taken a second.
class Progress {
public:
    explicit Progress(bool shown);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // `total` is -1 when unknown.
    void update(const QString &doing, qint64 bytesDone, qint64 total);

private:
    using Clock = std::chrono::steady_clock;
    bool m_shown;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_last;
    bool m_drawn = false;
};

} // namespace quantum::cli
