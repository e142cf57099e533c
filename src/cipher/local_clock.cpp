/*
 * Splits one local clock reading into days and a day fraction, so midnight cannot fall between
 * them; noon gives 0.5.
 */
#include "cipher/local_clock.h"

#include <QDateTime>

namespace quantum {

Moment localNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    constexpr double msecsPerDay = 86400000.0;
    return {QDate(1899, 12, 30).daysTo(now.date()),
            now.time().msecsSinceStartOfDay() / msecsPerDay};
}

} // namespace quantum
