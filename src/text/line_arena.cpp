#include "text/line_arena.h"

#include <algorithm>

namespace quantum {

LineArena::~LineArena()
{
    giveBackSpareReferences();
}

void LineArena::giveBackSpareReferences()
{
    // The block itself holds a reference: this is never its last.
    if (m_spareReferences > 0)
        m_block.data_ptr().d_ptr()->ref_.fetchAndSubOrdered(m_spareReferences);
    m_spareReferences = 0;
}

char16_t *LineArena::start(qsizetype units)
{
    if (m_used + units + 1 > m_size) {
        giveBackSpareReferences();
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
    QString::DataPointer &block = m_block.data_ptr();
    if (m_spareReferences == 0) {
        block.d_ptr()->ref_.fetchAndAddRelaxed(referencesAtOnce);
        m_spareReferences = referencesAtOnce;
    }
    --m_spareReferences;
    char16_t *const line = block.data() + m_used;
    line[units] = u'\0';
    m_used += units + 1;
    return QString(QString::DataPointer(block.d_ptr(), line, units));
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
