/*
 * Joins pieces of lines into one byte stream by putting each break before a line, not after it, so
 * encode need not know whether more lines follow. m_started carries over from call to call whether
 * a break is due; finish comes last and settles the final one.
 */
#include "cli/text_writer.h"

#include "files/file_format.h"

#include <QStringEncoder>

namespace quantum::cli {

namespace {

constexpr qsizetype markBytes = 2;

QByteArray utf8Lines(const QStringList &lines, bool breakFirst)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    qsizetype units = lines.size();
    for (const QString &line : lines)
        units += line.size();
    QByteArray bytes;
    bytes.reserve(units); // enough for ASCII, which ciphertext is
    qsizetype used = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // The worst case for this line plus its break; the next round starts at the bytes really
        // used, and the last resize cuts off the rest.
        const qsizetype needed = used + encoder.requiredSpace(line.size()) + 1;
        if (needed > bytes.capacity())
            bytes.reserve(qMax(needed, bytes.capacity() * 3 / 2));
        bytes.resize(needed);
        char *out = bytes.data() + used;
        if (i > 0 || breakFirst)
            *out++ = '\n';
        out = encoder.appendToBuffer(out, line);
        used = out - bytes.constData();
    }
    bytes.resize(used);
    return bytes;
}

} // namespace

QByteArray TextWriter::encode(const QStringList &lines)
{
    if (lines.isEmpty())
        return {};
    const bool breakFirst = std::exchange(m_started, true);
    if (!m_utf16)
        return utf8Lines(lines, breakFirst);
    QByteArray bytes = encodeLines(lines);
    // Later pieces arrive with a mark too: its two bytes become CR, and LF is inserted behind
    // them.
    if (!breakFirst)
        return bytes;
    // The mark once, at the start; a break between this piece and the last.
    bytes[0] = '\r';
    bytes[1] = 0;
    return bytes.insert(markBytes, "\n\0", 2);
}

QByteArray TextWriter::finish(bool endsWithBreak)
{
    if (!m_started)
        return m_utf16 ? encodeLines({}) : QByteArray();
    if (!endsWithBreak)
        return {};
    return m_utf16 ? QByteArray("\r\0\n\0", 4) : QByteArray("\n");
}

} // namespace quantum::cli
