/*
 * Redraws one status line on standard error in place, at a limited rate, and wipes it at
 * destruction if it was ever drawn.
 */
#include "cli/progress.h"

#include <cstdio>

namespace quantum::cli {

namespace {

constexpr double megabyte = 1e6;

} // namespace

Progress::Progress(bool shown) : m_shown(shown) {}

Progress::~Progress()
{
    if (m_drawn)
        std::fputs("\r\033[K", stderr); // leaves the terminal's line empty
}

void Progress::update(const QString &doing, qint64 bytesDone, qint64 total)
{
    using namespace std::chrono_literals;
    const Clock::time_point now = Clock::now();
    // Until the first draw m_last holds no real time, so m_drawn must guard the 200 ms test.
    if (!m_shown || now - m_start < 1s || (m_drawn && now - m_last < 200ms))
        return;
    m_last = now;
    m_drawn = true;
    QString text = QStringLiteral("%1: %2 MB").arg(doing).arg(bytesDone / megabyte, 0, 'f', 0);
    // A total of 0 is treated like -1, which keeps the percentage from dividing by zero.
    if (total > 0)
        text += QStringLiteral(" of %1 MB (%2%)")
                    .arg(total / megabyte, 0, 'f', 0)
                    .arg(100 * bytesDone / total);
    std::fprintf(stderr, "\r\033[K%s", text.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace quantum::cli
