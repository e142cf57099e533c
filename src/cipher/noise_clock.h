#pragma once

#include "cipher/local_clock.h"

#include <functional>

namespace quantum {

// The clock as the noise reads it, once per block. Its finest unit (8.64 ms)
// spans thousands of blocks, so it is asked again only every 256 blocks:
// reading it at every residue would cost more than the whole cipher and
// change nothing.
class NoiseClock {
public:
    explicit NoiseClock(std::function<Moment()> clock) : m_clock(std::move(clock)) {}

    const Moment &now()
    {
        if (m_left-- == 0) {
            m_moment = m_clock();
            m_left = blocksPerReading - 1;
        }
        return m_moment;
    }

private:
    static constexpr int blocksPerReading = 256;
    std::function<Moment()> m_clock;
    Moment m_moment;
    int m_left = 0;
};

} // namespace quantum
