#include "app/packed_lines.h"

#include "text/line_arena.h"

#include <algorithm>

namespace {

// Fewer lines than this, or characters, are not worth packing.
constexpr qsizetype fewestLines = 1024;
constexpr qsizetype fewestLatin1Units = 64 * 1024;
// Packed as UTF-16, lines longer than this on average free too little: the
// list costs less than twice their characters.
constexpr qsizetype longestAverage = 24;

} // namespace

std::shared_ptr<const PackedLines> PackedLines::ifSmaller(const QStringList &lines)
{
    qsizetype units = 0;
    for (const QString &line : lines)
        units += line.size();
    if (lines.size() < fewestLines && units < fewestLatin1Units)
        return nullptr;
    std::shared_ptr<PackedLines> packed(new PackedLines);
    if (packed->packLatin1(lines, units))
        return packed;
    if (lines.size() < fewestLines || units > longestAverage * lines.size())
        return nullptr;
    packed->packUtf16(lines, units);
    return packed;
}

// False, with nothing kept, at the first line with a character above U+00FF.
bool PackedLines::packLatin1(const QStringList &lines, qsizetype units)
{
    m_latin1 = QByteArray(units, Qt::Uninitialized);
    m_ends.reserve(std::size_t(lines.size()));
    char *out = m_latin1.data();
    qsizetype end = 0;
    for (const QString &line : lines) {
        char16_t high = 0;
        for (const QChar c : line) {
            out[end++] = static_cast<char>(c.unicode());
            high |= c.unicode();
        }
        if (high > 0xFF) {
            m_latin1 = QByteArray();
            m_ends = {};
            return false;
        }
        m_ends.push_back(end);
    }
    m_isLatin1 = true;
    return true;
}

void PackedLines::packUtf16(const QStringList &lines, qsizetype units)
{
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
    quantum::LineArena arena;
    qsizetype start = 0;
    for (const qsizetype end : m_ends) {
        if (end == start) {
            lines.append(QString());
        } else if (m_isLatin1) {
            const auto *bytes = reinterpret_cast<const uchar *>(m_latin1.constData());
            std::copy(bytes + start, bytes + end, arena.start(end - start));
            lines.append(arena.finish(end - start));
        } else {
            lines.append(arena.copy(QStringView(m_characters).sliced(start, end - start)));
        }
        start = end;
    }
    return lines;
}
