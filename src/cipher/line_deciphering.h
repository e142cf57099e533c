#pragma once

#include "cipher/block_reading.h"
#include "cipher/ciphertext_form.h"
#include "cipher/line_ciphers.h"
#include "cipher/unit_writer.h"
#include "text/line_arena.h"

namespace quantum {

// Which lines count as read: every one, or only those whose length is a whole
// number of blocks (Electron's count).
enum class ReadCount { everyLine, wholeBlocks };

// Deciphers each line that is a whole number of blocks: every block gives
// `blockBytes` plaintext bytes, which a Writer (UnitWriter or ByteWriter)
// turns into code units. A line of another length, or one with a block that
// cannot be read, stays as it was and is marked as `mode` marks foreign text.
template <typename Writer>
Tally decipherLines(BlockReader &reader, LineArena &arena, CipherMode mode, int blockBytes,
                    ReadCount count, Lines lines, LineSink out)
{
    Tally tally;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const qsizetype h = line.size();
        if (count == ReadCount::everyLine)
            tally.read += h;
        if (h == 0)
            continue;
        if (h % reader.blockLength() != 0) {
            out.results[i] = undecipheredResult(mode, line);
            continue;
        }
        if (count == ReadCount::wholeBlocks)
            tally.read += h;
        char16_t *const start =
            arena.start(Writer::unitsFor(h / reader.blockLength() * blockBytes));
        Writer writer(start);
        if (!reader.read(line, [&](const quint8 *bytes) { writer.add(bytes, blockBytes); })) {
            out.results[i] = undecipheredResult(mode, line);
            continue;
        }
        const qsizetype units = writer.end() - start;
        tally.written += units;
        out.lines[i] = arena.finish(units);
        out.results[i] = LineResult::Deciphered;
    }
    return tally;
}

} // namespace quantum
