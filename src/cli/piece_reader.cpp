#include "cli/piece_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quantum::cli {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool isBreak(char16_t unit)
{
    return unit == u'\n' || unit == u'\r';
}

} // namespace

PieceReader::PieceReader(int fd, bool utf16, qsizetype pieceBytes)
    : m_fd(fd), m_utf16(utf16), m_pieceBytes(pieceBytes), m_want(pieceBytes),
      m_encoding(utf16 ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf8)
{
}

// Reads until the buffer holds a piece's worth or the input ends.
bool PieceReader::fill()
{
    constexpr qsizetype readSize = 256 * 1024;
    m_buffer.reserve(m_want + readSize);
    while (!m_atEnd && m_buffer.size() < m_want) {
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + readSize);
        const ssize_t n = ::read(m_fd, m_buffer.data() + had, size_t(readSize));
        m_buffer.resize(had + qMax<ssize_t>(n, 0));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = systemError();
            return false;
        }
        if (n == 0)
            m_atEnd = true;
        else if (m_copy >= 0 && !writeAll(m_copy, m_buffer.constData() + had, n)) {
            m_error = QStringLiteral("cannot write the temporary copy of standard input: %1")
                          .arg(systemError());
            return false;
        }
    }
    return true;
}

// The character at a byte offset of the buffer: a byte of UTF-8, a code unit
// of UTF-16.
char16_t PieceReader::unitAt(qsizetype offset) const
{
    const char *data = m_buffer.constData() + offset;
    if (!m_utf16)
        return char16_t(uchar(data[0]));
    if (m_encoding == TextEncoding::Utf16BigEndian)
        return char16_t(uchar(data[0]) << 8 | uchar(data[1]));
    return char16_t(uchar(data[1]) << 8 | uchar(data[0]));
}

// Where the buffer's whole lines end: after its last LF, or after its last CR
// when it holds no LF and the CR is not the last character (a LF may follow
// it). A LF byte is never part of a longer UTF-8 sequence, and code units
// start at even offsets, as every piece does.
qsizetype PieceReader::cut() const
{
    const qsizetype unit = m_utf16 ? 2 : 1;
    const qsizetype last = m_buffer.size() / unit * unit - unit;
    for (qsizetype i = last; i >= 0; i -= unit)
        if (unitAt(i) == u'\n')
            return i + unit;
    for (qsizetype i = last - unit; i >= 0; i -= unit)
        if (unitAt(i) == u'\r')
            return i + unit;
    return 0;
}

std::optional<QByteArray> PieceReader::next()
{
    while (!m_error) {
        if (!fill())
            return std::nullopt;
        if (!m_started) {
            m_started = true;
            qsizetype mark = 0;
            if (!m_utf16 && m_buffer.startsWith("\xEF\xBB\xBF")) {
                mark = 3;
            } else if (m_utf16 && m_buffer.startsWith("\xFF\xFE")) {
                mark = 2;
            } else if (m_utf16 && m_buffer.startsWith("\xFE\xFF")) {
                m_encoding = TextEncoding::Utf16BigEndian;
                mark = 2;
            }
            m_buffer.remove(0, mark);
            m_offset += mark;
        }
        if (m_atEnd && m_buffer.isEmpty())
            return std::nullopt;
        if (m_atEnd && m_utf16 && m_buffer.size() % 2 != 0) {
            m_error = QStringLiteral("ends in an odd byte, at offset %1, so it is not UTF-16")
                          .arg(m_offset + m_buffer.size() - 1);
            return std::nullopt;
        }
        const qsizetype end = m_atEnd ? m_buffer.size() : cut();
        if (end == 0) {
            m_want = m_buffer.size() + m_pieceBytes; // a line longer than a piece
            continue;
        }
        m_want = m_pieceBytes;
        m_endedWithBreak = isBreak(unitAt(end - (m_utf16 ? 2 : 1)));
        QByteArray rest = m_buffer.sliced(end);
        m_buffer.truncate(end);
        QByteArray piece = std::exchange(m_buffer, std::move(rest));
        m_pieceOffset = m_offset;
        m_offset += end;
        return piece;
    }
    return std::nullopt;
}

} // namespace quantum::cli
