#include "app/packed_lines.h"

#include <algorithm>

PackedLines::PackedLines(const QStringList &lines)
{
    qsizetype units = 0;
    for (const QString &line : lines)
        units += line.size();
    m_characters = QString(units, Qt::Uninitialized);
    m_ends.reserve(std::size_t(lines.size()));
    QChar *out = m_characters.data();
    qsizetype end = 0;
    for (const QString &line : lines) {
        std::copy(line.cbegin(), line.cend(), out + end);
        end += line.size();
        m_ends.push_back(end);
    }
}

QStringList PackedLines::lines() const
{
    QStringList lines;
    lines.reserve(size());
    qsizetype start = 0;
    for (const qsizetype end : m_ends) {
        lines.append(end == start ? QString()
                                  : QString(m_characters.constData() + start, end - start));
        start = end;
    }
    return lines;
}
