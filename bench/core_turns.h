#pragma once

#include <sched.h>

// Timed runs that take turns on the cores this process may use. The cores of
// a shared machine do not run at one speed (here one was a third slower than
// the other for minutes at a time), so a best-of-runs figure that stayed on
// whichever core the process started on would measure that core's neighbours.
class CoreTurn {
public:
    // Run `run` goes to core run mod (number of cores); the calling thread, and
    // any process it starts, stays there until the turn ends.
    explicit CoreTurn(int run)
    {
        sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        const int cores = CPU_COUNT(&m_allowed);
        int wanted = cores > 0 ? run % cores : 0;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_allowed) && wanted-- == 0) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                sched_setaffinity(0, sizeof one, &one);
                break;
            }
    }
    ~CoreTurn() { sched_setaffinity(0, sizeof m_allowed, &m_allowed); }
    CoreTurn(const CoreTurn &) = delete;
    CoreTurn &operator=(const CoreTurn &) = delete;

    static int cores()
    {
        cpu_set_t allowed;
        sched_getaffinity(0, sizeof allowed, &allowed);
        return CPU_COUNT(&allowed);
    }

private:
    cpu_set_t m_allowed;
};
