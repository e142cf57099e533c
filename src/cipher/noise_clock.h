#pragma once

#include "cipher/local_clock.h"

#include <functional>

namespace quantum {

// The clock as the noise reads it. Its finest unit (8.64 ms) spans millions of
// residues, so it is asked again only every few hundred draws: reading it at
// every draw would cost more than the whole cipher and change nothing.
class NoiseClock {
public:
    explicit NoiseClock(std::function<Moment()> clock) : m_clock(std::move(clock)) {}

    const Moment &now()
    {
        if (m_left-- == 0) {
            m_moment = m_clock();
            m_left = drawsPerReading - 1;
        }
        return m_moment;
    }

private:
    static constexpr int drawsPerReading = 256;
    std::function<Moment()> m_clock;
    Moment m_moment;
    int m_left = 0;
};

} // namespace quantum
