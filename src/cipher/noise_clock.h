#pragma once

#include "cipher/local_clock.h"

#include <functional>

namespace quantum {

// The clock as the noise reads it, once per block. Its finest unit (8.64 ms)
// spans thousands of blocks, so it is asked again only every 256 blocks:
// reading it at every residue would cost more than the whole cipher and
// change nothing. A group of blocks drawn together shares one reading.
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
    static constexpr int blocksPerReading = 256;
    std::function<Moment()> m_clock;
    Moment m_moment;
    int m_left = 0;
};

} // namespace quantum
