#pragma once

#include "cipher/block_reading.h"
#include "cipher/ciphertext_form.h"
#include "cipher/line_ciphers.h"
#include "cipher/unit_writer.h"

namespace quantum {

// Which lines count as read: every one, or only those whose length is a whole
// number of blocks (Electron's count).
enum class ReadCount { everyLine, wholeBlocks };

// Deciphers each line that is a whole number of blocks: every block gives
// `blockBytes` plaintext bytes, which a Writer (UnitWriter or ByteWriter)
// turns into code units. A line of another length, or one with a block that
// cannot be read, stays as it was and is marked as `mode` marks foreign text.
template <typename Writer>
Tally decipherLines(BlockReader &reader, CipherMode mode, int blockBytes, ReadCount count,
                    Lines lines, LineSink out)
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
        QString text(Writer::unitsFor(h / reader.blockLength() * blockBytes), Qt::Uninitialized);
        Writer writer(reinterpret_cast<char16_t *>(text.data()));
        if (!reader.read(line, [&](const quint8 *bytes) { writer.add(bytes, blockBytes); })) {
            out.results[i] = undecipheredResult(mode, line);
            continue;
        }
        text.truncate(writer.end() - reinterpret_cast<char16_t *>(text.data()));
        tally.written += text.size();
        out.lines[i] = std::move(text);
        out.results[i] = LineResult::Deciphered;
    }
    return tally;
}

} // namespace quantum
