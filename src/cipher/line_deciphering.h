#pragma once

#include "cipher/block_reading.h"
#include "cipher/ciphertext_form.h"
#include "cipher/line_ciphers.h"
#include "cipher/unit_writer.h"
#include "cipher/wide_kernels.h"
#include "text/line_arena.h"

#include <algorithm>
#include <vector>

namespace quantum {

// Which lines count as read: every one, or only those whose length is a whole
// number of blocks (Electron's count).
enum class ReadCount { everyLine, wholeBlocks };

// Deciphers each line that is a whole number of blocks: every block gives
// the reader's blockBytes() plaintext bytes, which a Writer (UnitWriter or
// ByteWriter) turns into code units. A line of another length, or one with a
// block that cannot be read, stays as it was and is marked as `mode` marks
// foreign text.
//
// The wide reader reads a group of blocks at once, and a short line would
// leave most of its last group's lanes idle. So the characters of short lines
// are joined one after another and read together. A line that shares a group
// the wide reader does not settle is read again alone, block by block, so
// that a damaged line fails as it does by itself and its neighbours still
// read.
template <typename Writer> class LineDeciphering {
public:
    LineDeciphering(BlockReader reader, CipherMode mode, ReadCount count)
        : m_reader(std::move(reader)), m_mode(mode), m_count(count),
          m_shortUnits(shortLineBlocks() * m_reader.blockLength()),
          m_joinedUnits(std::max(joinedUnits, m_shortUnits))
    {
    }

    Tally decipher(Lines lines, LineSink out)
    {
        Tally tally;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            const qsizetype h = line.size();
            if (m_count == ReadCount::everyLine)
                tally.read += h;
            if (h == 0)
                continue;
            if (h % m_reader.blockLength() != 0) {
                out.results[i] = undecipheredResult(m_mode, line);
                continue;
            }
            if (m_count == ReadCount::wholeBlocks)
                tally.read += h;
            if (m_reader.groupSize() == 0) {
                tally.written += readAlone(line, out, i);
                continue;
            }
            if (h > m_shortUnits) {
                if (!m_members.empty())
                    tally.written += readJoined(lines, out);
                tally.written += readLong(line, out, i);
                continue;
            }
            if (qsizetype(m_units.size()) + h > m_joinedUnits)
                tally.written += readJoined(lines, out);
            m_units.insert(m_units.end(), units(line), units(line) + h);
            m_members.push_back(i);
        }
        if (!m_members.empty())
            tally.written += readJoined(lines, out);
        return tally;
    }

private:
    // Short lines are joined up to this many code units at a time; longer
    // lines are read that many units at a time.
    static constexpr qsizetype joinedUnits = 16 * 1024;

    static const char16_t *units(const QString &line)
    {
        return reinterpret_cast<const char16_t *>(line.constData());
    }

    // Room for the bytes of `blocks` blocks, and the three that follow them.
    quint8 *bytesFor(qsizetype blocks)
    {
        m_bytes.resize(std::size_t(blocks * m_reader.blockBytes() + 3));
        return m_bytes.data();
    }

    // Reads the joined lines and writes each; returns the units written.
    qint64 readJoined(Lines lines, LineSink out)
    {
        const qsizetype length = m_reader.blockLength();
        const int blockBytes = m_reader.blockBytes();
        const qsizetype blocks = qsizetype(m_units.size()) / length;
        const int group = m_reader.groupSize();
        quint8 *const bytes = bytesFor(blocks);
        m_unsettled.assign(std::size_t((blocks + group - 1) / group), false);
        m_reader.readGroups(m_units.data(), blocks, bytes, [&](qsizetype g) {
            m_unsettled[std::size_t(g)] = true;
            return true;
        });
        qint64 written = 0;
        qsizetype first = 0;
        for (const std::size_t i : m_members) {
            const qsizetype n = lines[i].size() / length;
            const auto from = m_unsettled.begin() + first / group;
            const auto to = m_unsettled.begin() + (first + n - 1) / group + 1;
            if (std::find(from, to, true) != to) {
                written += readAlone(lines[i], out, i);
            } else {
                const qsizetype count = n * blockBytes;
                char16_t *const start = m_arena.start(Writer::unitsFor(count));
                written +=
                    finish(start, Writer::write(bytes + first * blockBytes, count, start), out, i);
            }
            first += n;
        }
        m_units.clear();
        m_members.clear();
        return written;
    }

    // A line longer than the joined ones, a piece of whole groups at a time.
    qint64 readLong(const QString &line, LineSink out, std::size_t i)
    {
        const qsizetype length = m_reader.blockLength();
        const int blockBytes = m_reader.blockBytes();
        const qsizetype blocks = line.size() / length;
        const int group = m_reader.groupSize();
        const qsizetype piece = std::max<qsizetype>(m_joinedUnits / length / group, 1) * group;
        quint8 *const bytes = bytesFor(std::min(piece, blocks));
        char16_t *const start = m_arena.start(Writer::unitsFor(blocks * blockBytes));
        char16_t *end = start;
        for (qsizetype first = 0; first < blocks; first += piece) {
            const qsizetype n = std::min(piece, blocks - first);
            bool settled = true;
            m_reader.readGroups(units(line) + first * length, n, bytes, [&](qsizetype) {
                settled = false;
                return false;
            });
            if (!settled)
                return readAlone(line, out, i);
            // A piece of whole groups has an even number of bytes: no unit
            // spans two pieces.
            end = Writer::write(bytes, n * blockBytes, end);
        }
        return finish(start, end, out, i);
    }

    // The line block by block, as the reader settles each.
    qint64 readAlone(const QString &line, LineSink out, std::size_t i)
    {
        const int blockBytes = m_reader.blockBytes();
        char16_t *const start =
            m_arena.start(Writer::unitsFor(line.size() / m_reader.blockLength() * blockBytes));
        Writer writer(start);
        if (!m_reader.read(line, [&](const quint8 *bytes) { writer.add(bytes, blockBytes); })) {
            out.results[i] = undecipheredResult(m_mode, line);
            return 0;
        }
        return finish(start, writer.end(), out, i);
    }

    qint64 finish(const char16_t *start, const char16_t *end, LineSink out, std::size_t i)
    {
        out.lines[i] = m_arena.finish(end - start);
        out.results[i] = LineResult::Deciphered;
        return end - start;
    }

    BlockReader m_reader;
    LineArena m_arena;
    CipherMode m_mode;
    ReadCount m_count;
    qsizetype m_shortUnits;
    qsizetype m_joinedUnits;
    std::vector<char16_t> m_units;      // the joined lines' characters
    std::vector<std::size_t> m_members; // their indices
    std::vector<quint8> m_bytes;        // the blocks' plaintext bytes
    std::vector<bool> m_unsettled;      // the groups left unread
};

} // namespace quantum
