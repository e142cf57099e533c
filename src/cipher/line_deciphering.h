#pragma once

#include "cipher/block_reading.h"
#include "cipher/ciphertext_form.h"
#include "cipher/line_ciphers.h"
#include "cipher/unit_writer.h"
#include "text/line_arena.h"

#include <algorithm>
#include <vector>

namespace quantum {

// Which lines count as read: every one, or only those whose length is a whole
// number of blocks (Electron's count).
enum class ReadCount { everyLine, wholeBlocks };

// Deciphers each line that is a whole number of blocks: every block gives
// `blockBytes` plaintext bytes, which a Writer (UnitWriter or ByteWriter)
// turns into code units. A line of another length, or one with a block that
// cannot be read, stays as it was and is marked as `mode` marks foreign text.
//
// The wide reader reads a group of blocks at once, and a short line would
// leave most of its last group's lanes idle. So the characters of short lines
// are joined one after another and read together; a line that shares a group
// the wide reader does not settle is read again alone, so that a damaged line
// fails as it does by itself and its neighbours still read.
template <typename Writer> class LineDeciphering {
public:
    LineDeciphering(BlockReader reader, CipherMode mode, int blockBytes, ReadCount count)
        : m_reader(std::move(reader)), m_mode(mode), m_blockBytes(blockBytes), m_count(count),
          m_shortUnits(shortBlocks * m_reader.blockLength()),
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
            if (m_reader.groupSize() == 0 || h > m_shortUnits) {
                if (!m_members.empty())
                    tally.written += readJoined(lines, out);
                tally.written += readAlone(line, out, i);
                continue;
            }
            if (qsizetype(m_units.size()) + h > m_joinedUnits)
                tally.written += readJoined(lines, out);
            m_units.insert(m_units.end(), reinterpret_cast<const char16_t *>(line.constData()),
                           reinterpret_cast<const char16_t *>(line.constData()) + h);
            m_members.push_back(i);
        }
        if (!m_members.empty())
            tally.written += readJoined(lines, out);
        return tally;
    }

private:
    // Lines of at most this many blocks are joined (one group of AVX-512,
    // two of AVX2), up to this many code units at a time.
    static constexpr qsizetype shortBlocks = 16;
    static constexpr qsizetype joinedUnits = 16 * 1024;

    // Reads the joined lines and writes each; returns the units written.
    qint64 readJoined(Lines lines, LineSink out)
    {
        const qsizetype length = m_reader.blockLength();
        const qsizetype blocks = qsizetype(m_units.size()) / length;
        const int group = m_reader.groupSize();
        m_bytes.resize(std::size_t(blocks) * BlockReader::joinedStride);
        m_unsettled.assign(std::size_t((blocks + group - 1) / group), false);
        m_reader.readJoined(m_units.data(), blocks, m_bytes.data(),
                            [&](qsizetype g) { m_unsettled[std::size_t(g)] = true; });
        qint64 written = 0;
        qsizetype first = 0;
        for (const std::size_t i : m_members) {
            const qsizetype n = lines[i].size() / length;
            const auto from = m_unsettled.begin() + first / group;
            const auto to = m_unsettled.begin() + (first + n - 1) / group + 1;
            if (std::find(from, to, true) != to) {
                written += readAlone(lines[i], out, i);
            } else {
                char16_t *const start = m_arena.start(Writer::unitsFor(n * m_blockBytes));
                Writer writer(start);
                for (qsizetype b = first; b < first + n; ++b)
                    writer.add(m_bytes.data() + b * BlockReader::joinedStride, m_blockBytes);
                written += finish(start, writer.end(), out, i);
            }
            first += n;
        }
        m_units.clear();
        m_members.clear();
        return written;
    }

    qint64 readAlone(const QString &line, LineSink out, std::size_t i)
    {
        char16_t *const start =
            m_arena.start(Writer::unitsFor(line.size() / m_reader.blockLength() * m_blockBytes));
        Writer writer(start);
        if (!m_reader.read(line, [&](const quint8 *bytes) { writer.add(bytes, m_blockBytes); })) {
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
    int m_blockBytes;
    ReadCount m_count;
    qsizetype m_shortUnits;
    qsizetype m_joinedUnits;
    std::vector<char16_t> m_units;      // the joined lines' characters
    std::vector<std::size_t> m_members; // their indices
    std::vector<quint8> m_bytes;        // the blocks' plaintext bytes, joinedStride apart
    std::vector<bool> m_unsettled;      // the groups left unread
};

} // namespace quantum
