#include "cipher/proton.h"

#include "cipher/block_bytes.h"
#include "cipher/residue_system.h"
#include "cipher/small_divisor.h"
#include "cipher/unit_writer.h"
#include "cipher/working_state.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quantum {

namespace {

constexpr qsizetype longestLine = 599999;

// Shared by both directions: xy made even, rt the largest modulus.
int prepare(WorkingState &s)
{
    s.karsayg = 0;
    s.karsayc = 0;
    if (s.xy % 2 != 0)
        ++s.xy;
    int rt = 2;
    for (int i = 2; i <= s.xy; ++i)
        rt = std::max(rt, s.an[i]);
    return rt;
}

} // namespace

QStringList kuralu(WorkingState &s, const QStringList &lines)
{
    const int rt = prepare(s);
    const int xy = s.xy, yk = s.yk;
    ResidueSystem residues(s);
    BlockSource source(s.mask.data(), yk);
    std::array<std::uint32_t, BlockSource::maxWords> words{};
    std::array<int, 64> en{};

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        s.karsayg += h;
        if (h == 0 || h > longestLine)
            continue;
        source.loadUnits(line);
        const qsizetype blocks = 2 * h / yk + (h % yk != 0 ? 1 : 0);
        QString out(blocks * (xy / 2), Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        for (qsizetype b = 0; b < blocks; ++b) {
            source.block(b, words.data());
            residues.encode(words.data(), en.data());
            en[xy + 1] = 0; // the filler of the block's last code unit
            for (int x = 2; x <= xy; x += 2)
                *o++ = static_cast<char16_t>(en[x] * rt + en[x + 1] + (s.mask[x - 2] & 0xFF) + 256);
        }
        s.karsayc += out.size();
        result[i] = std::move(out);
    }
    return result;
}

QStringList bozalu(WorkingState &s, const QStringList &lines)
{
    const int rt = prepare(s);
    const int xy = s.xy, yk = s.yk;
    const SmallDivisor byRt(static_cast<std::uint32_t>(rt));
    int smallestLow = s.an[2];
    for (int k = 2; k <= xy / 2; ++k)
        smallestLow = std::min(smallestLow, s.an[k]);
    ResidueSystem residues(s);
    std::array<int, 64> yn{};
    std::array<unsigned char, 32> bytes{};

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        s.karsayg += h;
        if (h == 0 || (2 * h) % xy != 0)
            continue;
        const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());

        const qsizetype blocks = 2 * h / xy;
        QString out(blocks * yk / 2, Qt::Uninitialized);
        UnitWriter writer(reinterpret_cast<char16_t *>(out.data()));
        bool rejected = false;
        for (qsizetype b = 0; b < blocks; ++b) {
            int filler = 0;
            for (int x = 2; x <= xy; x += 2) {
                const int unit = *units++;
                rejected |= unit < 256; // no Proton text holds one
                const int w = unit - 256 - (s.mask[x - 2] & 0xFF);
                int r;
                if (w >= 0) {
                    r = static_cast<int>(byRt.remainder(static_cast<std::uint32_t>(w)));
                    yn[x] = static_cast<int>(byRt.quotient(static_cast<std::uint32_t>(w)));
                } else {
                    r = w % rt;
                    yn[x] = (w - r) / rt;
                }
                yn[x + 1] = r;
                filler = r;
                rejected |= r < 0;
            }
            rejected =
                rejected || filler >= smallestLow || !residues.decode(yn.data(), bytes.data());
            if (rejected)
                break;
            for (int k = 0; k < yk; ++k)
                writer.add((bytes[k] ^ s.mask[k]) & 0xFF);
        }
        if (rejected)
            continue;
        out.truncate(writer.end() - reinterpret_cast<char16_t *>(out.data()));
        s.karsayc += out.size();
        result[i] = std::move(out);
    }
    return result;
}

} // namespace quantum
