#pragma once

#include <QStringList>

#include <cstdio>

namespace quantum::cli {

// The lines a command left as they were, told on standard error with their
// input, number and reason once the command is done; past a limit only
// counted, so that a wrong password on a million lines does not flood the
// terminal.
class LineReport {
public:
    explicit LineReport(std::FILE *stream, qint64 listedAtMost = 100)
        : m_stream(stream), m_listedAtMost(listedAtMost)
    {
    }

    void left(const QString &input, qint64 line, const QString &reason);
    // Tells the lines listed, and a line that sums up: how many were left,
    // and how many of them are not listed.
    void finish();

    qint64 count() const { return m_count; }

private:
    std::FILE *m_stream;
    qint64 m_listedAtMost;
    qint64 m_count = 0;
    QStringList m_listed;
};

// The message of the program on standard error: its name, then the text.
void tell(std::FILE *stream, const QString &text);

} // namespace quantum::cli
