#include "cipher/photon.h"

#include "cipher/block_bytes.h"
#include "cipher/noise_clock.h"
#include "cipher/residue_system.h"
#include "cipher/working_state.h"

#include <algorithm>
#include <array>

namespace quantum {

namespace {

constexpr qsizetype longestLine = 399999;

// The random multiple of the modulus b added to the residue a. 64-bit
// throughout: test only grows.
int noise(int a, int b, int j, qint64 test, const Moment &now)
{
    const qint64 xint = static_cast<qint64>(now.dayFraction * 10000000);
    const qint64 tk = (xint + 7 + 3 * a + 1453 + test + now.days) % 71;
    const qint64 eda = xint % 11 + a + tk;
    int ek = static_cast<int>((b * j + 3 * j + a + b + a * b + eda + tk) % 5);
    int c = (256 - a) / b;
    if (c == 0)
        c = 1;
    if (ek >= c)
        ek = a % 256 % c;
    if (ek < 0)
        ek = 0;
    return ek;
}

} // namespace

QStringList kuralf(WorkingState &s, const QStringList &lines, bool quantum)
{
    s.karsayg = 0;
    s.karsayc = 0;
    const int xy = s.xy, yk = s.yk;
    std::array<char16_t, 16> hex;
    for (int d = 0; d < 16; ++d)
        hex[d] = d < 10 ? s.gorsel[d + 52] : s.gorsel[d - 10];
    ResidueSystem residues(s);
    NoiseClock clock(s.clock);
    BlockSource source(s.mask.data(), yk);
    std::array<std::uint32_t, BlockSource::maxWords> words{};

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        s.karsayg += h;
        if (h == 0 || h > longestLine)
            continue;
        const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());
        if (std::any_of(units, units + h, [](char16_t c) { return c > 0xFF; }))
            continue;
        source.loadLowBytes(line);
        const qsizetype blocks = h / yk + (h % yk != 0 ? 1 : 0);
        QString out(blocks * 2 * (xy - 1), Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        for (qsizetype b = 0; b < blocks; ++b) {
            s.test += source.block(b, words.data()) + yk;
            residues.encode(words.data(), s.en.data());
            const Moment &now = clock.now();
            for (int j = 2; j <= xy; ++j) {
                const int a = s.en[j];
                const int b = s.an[j];
                const int v = quantum ? a + b * noise(a, b, j, s.test, now) : a;
                *o++ = hex[v / 16];
                *o++ = hex[v % 16];
            }
        }
        s.karsayc += out.size();
        result[i] = out;
    }
    return result;
}

QStringList bozalf(WorkingState &s, const QStringList &lines)
{
    s.karsayg = 0;
    s.karsayc = 0;
    const int xy = s.xy, yk = s.yk;
    const int blockLength = 2 * (xy - 1);
    // Digit values of '0'..'F'; ':'..'@' read as 26..32 and fail the check.
    std::array<int, 0x47> digit{};
    for (int c = 0x30; c <= 0x46; ++c)
        digit[c] = c > 0x40 ? s.gorme[c] + 10 : s.gorme[c] - 52;
    ResidueSystem residues(s);
    std::array<int, 64> yn{};
    std::array<unsigned char, 32> bytes{};

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        s.karsayg += h;
        const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());
        if (h == 0 || h % blockLength != 0 ||
            std::any_of(units, units + h, [](char16_t c) { return c < 0x30 || c > 0x46; }))
            continue;

        const qsizetype blocks = h / blockLength;
        QString out(blocks * yk, Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        bool failed = false;
        for (qsizetype b = 0; b < blocks; ++b) {
            for (int k = 2; k <= xy; ++k, units += 2)
                yn[k] = 16 * digit[units[0]] + digit[units[1]];
            if (!residues.decode(yn.data(), bytes.data())) {
                failed = true;
                break;
            }
            for (int k = 0; k < yk; ++k)
                // Zero is the padding; the text area never holds U+0000.
                if (const int byte = (bytes[k] ^ s.mask[k]) & 0xFF; byte != 0)
                    *o++ = static_cast<char16_t>(byte);
        }
        if (failed)
            continue;
        out.truncate(o - reinterpret_cast<char16_t *>(out.data()));
        s.karsayc += out.size();
        result[i] = out;
    }
    return result;
}

} // namespace quantum
