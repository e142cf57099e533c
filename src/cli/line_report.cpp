/*
 * Collects notes about lines a command did not change and prints them to a stream once finish() is
 * called. left() counts each note but stores only those up to the limit, and finish() sends the
 * stored ones through tell(), followed by a total.
 */
#include "cli/line_report.h"

#include <QLocale>

#include <unistd.h>

namespace quantum::cli {

namespace {

QString number(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

} // namespace

void tell(std::FILE *stream, const QString &text)
{
    // On a terminal the line may hold the progress line: the message replaces it.
    if (::isatty(::fileno(stream)))
        std::fputs("\r\033[K", stream);
    std::fprintf(stream, "quantum-encryption-cli: %s\n", text.toUtf8().constData());
}

void LineReport::left(const QString &input, qint64 line, const QString &reason)
{
    // The count rises before the test, so with a limit of 100 the hundredth note is still stored.
    if (++m_count > m_listedAtMost)
        return;
    m_listed.append(QStringLiteral("%1:%2: left as it was: %3").arg(input).arg(line).arg(reason));
}

void LineReport::finish()
{
    for (const QString &line : std::as_const(m_listed))
        tell(m_stream, line);
    if (m_count == 0)
        return;
    QString text = m_count == 1
                       ? QStringLiteral("1 line was left as it was")
                       : QStringLiteral("%1 lines were left as they were").arg(number(m_count));
    if (m_count > m_listedAtMost)
        text += QStringLiteral(", the first %1 listed above").arg(number(m_listedAtMost));
    tell(m_stream, text);
}

} // namespace quantum::cli
