#pragma once

#include <QtGlobal>

namespace quantum {

// A reading of the local clock as the noise uses it: whole days since
// 30 December 1899 and the time of day as a fraction of a day.
struct Moment {
    qint64 days = 0;
    double dayFraction = 0;
};

Moment localNow();

} // namespace quantum
