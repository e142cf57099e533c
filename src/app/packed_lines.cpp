#include "app/packed_lines.h"

#include "text/line_arena.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Fewer lines than this, and characters, are not worth packing.
constexpr qsizetype fewestLines = 1024;
constexpr qsizetype fewestUnits = 64 * 1024;
// Small enough to stay in the cache while it is written and compressed.
constexpr qsizetype chunkUnits = 256 * 1024;
// zstd's fastest: a history's text is packed after every whole-text command,
// and unpacked on undo while the user waits. It compresses ciphertexts, whose
// alphabets are small, as well as zlib does, at several times the speed.
constexpr int compressionLevel = 1;

} // namespace

std::shared_ptr<const PackedLines> PackedLines::ifSmaller(const QStringList &lines)
{
    qsizetype units = 0;
    for (const QString &line : lines)
        units += line.size();
    if (lines.size() < fewestLines && units < fewestUnits)
        return nullptr;
    std::shared_ptr<PackedLines> packed(new PackedLines);
    qsizetype first = 0;
    qsizetype chunk = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        chunk += lines[i].size();
        if (chunk >= chunkUnits || i + 1 == lines.size()) {
            packed->addChunk(lines.constData() + first, i + 1 - first, chunk);
            first = i + 1;
            chunk = 0;
        }
    }
    // Kept only for a quarter saved at least.
    if (4 * packed->m_bytes > 3 * (listBytesPerLine * lines.size() + 2 * units))
        return nullptr;
    return packed;
}

void PackedLines::addChunk(const QString *lines, qsizetype count, qsizetype units)
{
    char16_t high = 0;
    for (qsizetype i = 0; i < count; ++i)
        for (const QChar c : lines[i])
            high |= c.unicode();
    const bool isLatin1 = high <= 0xFF;
    QByteArray raw(count * qsizetype(sizeof(qsizetype)) + units * (isLatin1 ? 1 : 2),
                   Qt::Uninitialized);
    char *out = raw.data();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype length = lines[i].size();
        std::memcpy(out, &length, sizeof length);
        out += sizeof length;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const auto *in = reinterpret_cast<const char16_t *>(lines[i].constData());
        if (isLatin1)
            out = std::copy_n(in, lines[i].size(), out);
        else
            out = static_cast<char *>(std::memcpy(out, in, 2 * std::size_t(lines[i].size()))) +
                  2 * lines[i].size();
    }
    QByteArray compressed(qsizetype(ZSTD_compressBound(std::size_t(raw.size()))),
                          Qt::Uninitialized);
    const std::size_t size =
        ZSTD_compress(compressed.data(), std::size_t(compressed.size()), raw.constData(),
                      std::size_t(raw.size()), compressionLevel);
    if (ZSTD_isError(size))
        throw std::bad_alloc(); // zstd's only failure with room for the worst case
    compressed.resize(qsizetype(size));
    compressed.squeeze(); // the room for the worst case
    m_bytes += compressed.size();
    m_size += count;
    m_chunks.push_back({std::move(compressed), count, units, isLatin1});
}

QStringList PackedLines::lines() const
{
    QStringList lines;
    lines.reserve(size());
    quantum::LineArena arena;
    for (const Chunk &chunk : m_chunks) {
        const qsizetype lengthBytes = chunk.lines * qsizetype(sizeof(qsizetype));
        QByteArray raw(lengthBytes + chunk.units * (chunk.isLatin1 ? 1 : 2), Qt::Uninitialized);
        const std::size_t size =
            ZSTD_decompress(raw.data(), std::size_t(raw.size()), chunk.compressed.constData(),
                            std::size_t(chunk.compressed.size()));
        if (size != std::size_t(raw.size()))
            throw std::bad_alloc(); // what it fails for with its own data
        const char *length = raw.constData();
        const char *in = length + lengthBytes;
        for (qsizetype i = 0; i < chunk.lines; ++i, length += sizeof(qsizetype)) {
            qsizetype units = 0;
            std::memcpy(&units, length, sizeof units);
            if (units == 0) {
                lines.append(QString());
                continue;
            }
            char16_t *out = arena.start(units);
            if (chunk.isLatin1) {
                std::copy_n(reinterpret_cast<const uchar *>(in), units, out);
                in += units;
            } else {
                std::memcpy(out, in, 2 * std::size_t(units));
                in += 2 * units;
            }
            lines.append(arena.finish(units));
        }
    }
    return lines;
}
