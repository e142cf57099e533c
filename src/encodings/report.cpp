#include "encodings/report.h"

#include <QDateTime>
#include <QLocale>

namespace quantum {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// Names from the locale, numbers always in ASCII digits.
QString reportDate(const QDateTime &now, const QLocale &locale)
{
    const QDate date = now.date();
    const QTime time = now.time();
    // One pass over the pattern, so no name can be taken for a placeholder.
    return QStringLiteral("%1 %2 %3 %4, %5:%6")
        .arg(QString::number(date.day()), locale.monthName(date.month(), QLocale::LongFormat),
             QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0')),
             locale.dayName(date.dayOfWeek(), QLocale::LongFormat), twoDigits(time.hour()),
             twoDigits(time.minute()));
}

} // namespace

QStringList reportLines(const QStringList &lines, const QDateTime &now, const QLocale &locale)
{
    qint64 characters = 0;
    for (const QString &line : lines)
        characters += line.size();
    return {
        QStringLiteral("      "),
        QStringLiteral("Made with Quantum encryption technology"),
        QString(74, QChar(u'-')),
        reportDate(now, locale),
        QStringLiteral("Line: %1 Number of characters: %2").arg(lines.size()).arg(characters),
    };
}

} // namespace quantum
