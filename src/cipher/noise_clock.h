#pragma once

#include "cipher/local_clock.h"

#include <functional>

namespace quantum {

// The clock as the noise reads it, once per block. Its finest unit (8.64 ms)
// spans hundreds of thousands of blocks, and a reading costs as much as
// enciphering a hundred blocks (the local time looks up the time zone), so it
// is asked again only every 4096 blocks, a tenth of a millisecond of work:
// nothing observable changes. A group of blocks drawn together shares one
// reading.
class NoiseClock {
public:
    explicit NoiseClock(std::function<Moment()> clock) : m_clock(std::move(clock)) {}

    // The reading for the next `blocks` blocks.
    const Moment &now(int blocks = 1)
    {
        if (m_left <= 0) {
            m_moment = m_clock();
            m_left = blocksPerReading;
        }
        m_left -= blocks;
        return m_moment;
    }

private:
    static constexpr int blocksPerReading = 4096;
    std::function<Moment()> m_clock;
    Moment m_moment;
    int m_left = 0;
};

} // namespace quantum
