#pragma once

#include <QStringList>

class QDateTime;
class QLocale;

namespace quantum {

// The five lines of the report block that goes after `lines`: a separator, the
// credit line, a rule, the date and time as "d mmmm yyyy dddd, hh:nn" with the
// locale's month and weekday names, and the size of `lines`.
QStringList reportLines(const QStringList &lines, const QDateTime &now, const QLocale &locale);

} // namespace quantum
