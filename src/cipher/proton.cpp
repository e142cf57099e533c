#include "cipher/proton.h"

#include "cipher/block_bytes.h"
#include "cipher/block_reading.h"
#include "cipher/ciphertext_form.h"
#include "cipher/key_schedule.h"
#include "cipher/residue_system.h"
#include "cipher/unit_writer.h"
#include "cipher/wide_kernels.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace quantum {

namespace {

constexpr qsizetype longestLine = longestEncipheredLine(CipherMode::Proton);

// The key with an even number of residue positions.
Key evenKey(const Key &key)
{
    Key even = key;
    if (even.lastModulus % 2 != 0)
        ++even.lastModulus;
    return even;
}

// The largest modulus: the radix of a residue pair.
int largestModulus(const Key &key)
{
    int largest = 2;
    for (int i = 2; i <= key.lastModulus; ++i)
        largest = std::max(largest, key.moduli[i]);
    return largest;
}

CipherOutcome startOutcome(const QStringList &lines)
{
    CipherOutcome outcome;
    outcome.mode = CipherMode::Proton;
    outcome.lines = lines;
    outcome.results.assign(static_cast<std::size_t>(lines.size()), LineResult::Empty);
    return outcome;
}

} // namespace

CipherOutcome encipherProton(const Key &originalKey, const QStringList &lines)
{
    const Key key = evenKey(originalKey);
    const int radix = largestModulus(key);
    const int last = key.lastModulus, length = key.length;
    ResidueSystem residues(key);
    BlockSource source(key.stream.data(), length);
    std::array<std::uint32_t, BlockSource::maxWords> words{};
    std::array<int, 64> residue{};
    const WideKernels *kernels = wideKernels();
    const std::optional<EncipherTables> tables =
        kernels != nullptr ? encipherTables(key) : std::nullopt;

    CipherOutcome outcome = startOutcome(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        outcome.unitsRead += h;
        if (h == 0)
            continue;
        if (h > longestLine) {
            outcome.results[i] = LineResult::TooLong;
            continue;
        }
        source.loadUnits(line);
        const qsizetype blocks = 2 * h / length + (h % length != 0 ? 1 : 0);
        QString out(blocks * (last / 2), Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        if (tables)
            kernels->writeProton(*tables, source, blocks, o);
        for (qsizetype b = 0; !tables && b < blocks; ++b) {
            source.block(b, words.data());
            residues.encode(words.data(), residue.data());
            residue[last + 1] = 0; // the filler of the block's last code unit
            for (int x = 2; x <= last; x += 2)
                *o++ = static_cast<char16_t>(residue[x] * radix + residue[x + 1] +
                                             (key.stream[x - 2] & 0xFF) + 256);
        }
        outcome.unitsWritten += out.size();
        outcome.lines[i] = std::move(out);
        outcome.results[i] = LineResult::Enciphered;
    }
    return outcome;
}

CipherOutcome decipherProton(const Key &originalKey, const QStringList &lines)
{
    const Key key = evenKey(originalKey);
    const int length = key.length;
    int smallestLow = key.moduli[2];
    for (int k = 2; k <= key.lastModulus / 2; ++k)
        smallestLow = std::min(smallestLow, key.moduli[k]);
    BlockReader reader(key, WideBlockReader::ProtonUnits{largestModulus(key), smallestLow});

    CipherOutcome outcome = startOutcome(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        outcome.unitsRead += h;
        if (h == 0)
            continue;
        const auto leave = [&] {
            outcome.results[i] = hasCiphertextForm(CipherMode::Proton, line)
                                     ? LineResult::FailedCheck
                                     : LineResult::NotCiphertext;
        };
        if (h % reader.blockLength() != 0) {
            leave();
            continue;
        }
        QString out(h / reader.blockLength() * length / 2, Qt::Uninitialized);
        UnitWriter writer(reinterpret_cast<char16_t *>(out.data()));
        if (!reader.read(line, [&](const quint8 *bytes) { writer.add(bytes, length); })) {
            leave();
            continue;
        }
        out.truncate(writer.end() - reinterpret_cast<char16_t *>(out.data()));
        outcome.unitsWritten += out.size();
        outcome.lines[i] = std::move(out);
        outcome.results[i] = LineResult::Deciphered;
    }
    return outcome;
}

} // namespace quantum
