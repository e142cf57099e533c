#include "cipher/proton.h"

#include "cipher/block_bytes.h"
#include "cipher/ciphertext_form.h"
#include "cipher/key_schedule.h"
#include "cipher/residue_system.h"
#include "cipher/small_divisor.h"
#include "cipher/unit_writer.h"

#include <algorithm>
#include <array>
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
        for (qsizetype b = 0; b < blocks; ++b) {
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
    const int radix = largestModulus(key);
    const int last = key.lastModulus, length = key.length;
    const SmallDivisor byRadix(static_cast<std::uint32_t>(radix));
    int smallestLow = key.moduli[2];
    for (int k = 2; k <= last / 2; ++k)
        smallestLow = std::min(smallestLow, key.moduli[k]);
    ResidueSystem residues(key);
    std::array<int, 64> readBack{};
    std::array<unsigned char, 32> bytes{};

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
        if ((2 * h) % last != 0) {
            leave();
            continue;
        }
        const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());

        const qsizetype blocks = 2 * h / last;
        QString out(blocks * length / 2, Qt::Uninitialized);
        UnitWriter writer(reinterpret_cast<char16_t *>(out.data()));
        bool rejected = false;
        for (qsizetype b = 0; b < blocks; ++b) {
            int filler = 0;
            for (int x = 2; x <= last; x += 2) {
                const int unit = *units++;
                rejected |= unit < 256; // no Proton text holds one
                const int w = unit - 256 - (key.stream[x - 2] & 0xFF);
                int r;
                if (w >= 0) {
                    r = static_cast<int>(byRadix.remainder(static_cast<std::uint32_t>(w)));
                    readBack[x] = static_cast<int>(byRadix.quotient(static_cast<std::uint32_t>(w)));
                } else {
                    r = w % radix;
                    readBack[x] = (w - r) / radix;
                }
                readBack[x + 1] = r;
                filler = r;
                rejected |= r < 0;
            }
            rejected = rejected || filler >= smallestLow ||
                       !residues.decode(readBack.data(), bytes.data());
            if (rejected)
                break;
            for (int k = 0; k < length; ++k)
                writer.add((bytes[k] ^ key.stream[k]) & 0xFF);
        }
        if (rejected) {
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
