#include "cipher/electron.h"

#include "cipher/block_bytes.h"
#include "cipher/noise_clock.h"
#include "cipher/residue_system.h"
#include "cipher/working_state.h"

#include <array>

namespace quantum {

namespace {

constexpr qsizetype longestLine = 299999;
constexpr int digitLimit = 4096; // two base-64 digits

} // namespace

void rasgele(WorkingState &s, int x, qint64 t, bool quantum, NoiseClock &clock)
{
    const qint64 tarih = clock.now().days;
    for (int j = 2; j <= x; ++j) {
        const int n = 2 * (j - 1);
        const int a = s.en[j];
        const int b = s.an[j];
        const int shift = s.mask[j - 2] & 0xFF;
        s.gpsran += a;
        int v = a + shift;
        if (quantum) {
            // 64-bit throughout: test and gpsran only grow, so 32 bits would overflow.
            const qint64 xint = static_cast<qint64>(clock.now().dayFraction * 1000000);
            const qint64 secras = s.secras[j];
            const qint64 tk = t * s.zam + 7 + secras * a + s.gpsran;
            const qint64 r = tk % 213;
            const qint64 eda = xint * 123 + tarih + t;
            int ek = static_cast<int>((b * r + secras * r + a + b + n + a * b + eda + t) % 31);
            // Keep v below 4096 so that its high digit stays a Base64 digit.
            const int choices = (digitLimit - 1 - a - shift) / b + 1;
            if (ek >= choices)
                ek %= choices;
            v += b * ek;
        }
        s.enk[n] = v % 64;
        s.enk[n + 1] = v / 64;
    }
}

QStringList kurala(WorkingState &s, const QStringList &lines, bool quantum)
{
    s.karsayg = 0;
    s.karsayc = 0;
    const int xy = s.xy, yk = s.yk;
    ResidueSystem residues(s);
    NoiseClock clock(s.clock);
    std::array<unsigned char, 32> block{};

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        if (h == 0 || h > longestLine)
            continue;
        s.karsayg += h;
        const qsizetype blocks = 2 * h / yk + (h % yk != 0 ? 1 : 0);
        QString out(blocks * 2 * (xy - 1), Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        for (qsizetype b = 0; b < blocks; ++b) {
            maskedUnitBytes(line, b * yk, s.mask.data(), yk, block.data());
            for (int k = 0; k < yk; ++k)
                s.test += block[k];
            residues.encode(block.data(), s.en.data());
            rasgele(s, xy, xy + 1 + s.test, quantum, clock);
            for (int n = 2; n < 2 * xy; ++n)
                *o++ = s.gorsel[s.enk[n]];
        }
        s.karsayc += out.size();
        result[i] = out;
    }
    return result;
}

QStringList bozala(WorkingState &s, const QStringList &lines)
{
    s.karsayg = 0;
    s.karsayc = 0;
    const int xy = s.xy, yk = s.yk;
    const int blockLength = 2 * xy - 2;
    // Base64 digit values; -1 for every other character, which marks a line as foreign.
    std::array<int, 128> digit;
    digit.fill(-1);
    for (int d = 0; d < 64; ++d)
        digit[s.gorsel[d]] = d;
    ResidueSystem residues(s);
    std::array<int, 64> yn{};
    std::array<unsigned char, 32> bytes{};

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        if (h == 0 || h % blockLength != 0)
            continue;
        s.karsayg += h;
        const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());
        if (std::any_of(units, units + h, [&](char16_t c) { return c >= 128 || digit[c] < 0; }))
            continue;

        const qsizetype blocks = h / blockLength;
        QString out(blocks * yk / 2, Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        bool failed = false;
        int pending = -1; // a high byte waiting for its low byte
        for (qsizetype b = 0; b < blocks && !failed; ++b) {
            for (int k = 2; k <= xy; ++k, units += 2)
                yn[k] = digit[units[0]] + 64 * digit[units[1]] - (s.mask[k - 2] & 0xFF);
            if (!residues.decode(yn.data(), bytes.data())) {
                failed = true;
                break;
            }
            for (int k = 0; k < yk; ++k) {
                const int byte = (bytes[k] ^ s.mask[k]) & 0xFF;
                if (pending < 0) {
                    pending = byte;
                } else {
                    // Zero is the padding; the text area never holds U+0000.
                    if (const int unit = pending * 256 + byte; unit != 0)
                        *o++ = static_cast<char16_t>(unit);
                    pending = -1;
                }
            }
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
