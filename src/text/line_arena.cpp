#include "text/line_arena.h"

#include <algorithm>

namespace quantum {

char16_t *LineArena::start(qsizetype units)
{
    if (m_used + units + 1 > m_size) {
        // A line longer than a block has one of its own.
        m_size = std::max(m_nextSize, units + 1);
        m_nextSize = std::min(2 * m_nextSize, largestBlockUnits);
        m_block = QString(m_size, Qt::Uninitialized);
        m_used = 0;
    }
    return m_block.data_ptr().data() + m_used;
}

QString LineArena::finish(qsizetype units)
{
    QString::DataPointer line = m_block.data_ptr();
    line.setBegin(line.data() + m_used);
    line.size = units;
    line.data()[units] = u'\0';
    m_used += units + 1;
    return QString(std::move(line));
}

QString LineArena::copy(QStringView characters)
{
    std::copy_n(characters.utf16(), characters.size(), start(characters.size()));
    return finish(characters.size());
}

QString lineApart(const QString &line)
{
    // Strings grown a character at a time keep as much again for growing.
    const QString::DataPointer &d = line.data_ptr();
    if (d.freeSpaceAtBegin() + d.freeSpaceAtEnd() <= line.size() + 32)
        return line;
    return QString(line.constData(), line.size());
}

} // namespace quantum
