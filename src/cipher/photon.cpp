#include "cipher/photon.h"

#include "cipher/block_bytes.h"
#include "cipher/block_reading.h"
#include "cipher/noise_clock.h"
#include "cipher/residue_system.h"
#include "cipher/working_state.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace quantum {

namespace {

constexpr qsizetype longestLine = 399999;

// The Photon noise with the values of one command at hand: ek, the random
// multiple of the modulus b added to the residue a, from
// tk = (xint + 7 + 3a + 1453 + test + date) mod 71, eda = xint mod 11 + a + tk,
// ek = (b*j + 3j + a + b + a*b + eda + tk) mod 5, bounded so that a + b*ek
// stays below 256. The parts are reduced first, so that nothing overflows
// however large test grows.
class PhotonNoise {
public:
    PhotonNoise(const WorkingState &s, int xy) : m_parts(static_cast<std::size_t>(xy + 1) * 256)
    {
        for (int j = 2; j <= xy; ++j) {
            const int b = s.an[j];
            for (int a = 0; a < b; ++a) {
                int c = (256 - a) / b;
                if (c == 0)
                    c = 1;
                m_parts[static_cast<std::size_t>(j) * 256 + a] = {
                    static_cast<std::uint8_t>((b * j + 3 * j + a + b + a * b + a) % 5),
                    static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a % 256 % c)};
            }
        }
        for (std::uint32_t x = 0; x < 11; ++x)
            for (std::uint32_t y = 0; y < lateRange; ++y)
                m_lateByXint[x][y] = static_cast<std::uint8_t>((x + 2 * (y % 71)) % 5);
    }

    // Per block: the parts that do not depend on the residue.
    void start(std::uint64_t test, const Moment &now)
    {
        if (now.days != m_days || now.dayFraction != m_dayFraction || !m_known) {
            m_days = now.days;
            m_dayFraction = now.dayFraction;
            m_known = true;
            const auto xint = static_cast<std::uint64_t>(now.dayFraction * 10000000);
            m_clockBase = static_cast<std::uint32_t>(
                (xint % 71 + 1460 + static_cast<std::uint64_t>(now.days) % 71) % 71);
            m_late = &m_lateByXint[xint % 11][0];
        }
        m_base = (m_clockBase + static_cast<std::uint32_t>(test % 71)) % 71;
    }

    std::uint32_t ek(int j, std::uint32_t a) const
    {
        const Parts &p = m_parts[static_cast<std::size_t>(j) * 256 + a];
        std::uint32_t ek = p.rest + m_late[m_base + 3 * a];
        if (ek >= 5)
            ek -= 5;
        return ek >= p.choices ? p.fallback : ek;
    }

private:
    struct Parts {
        std::uint8_t rest;     // (b*j + 3j + a + b + a*b + a) mod 5
        std::uint8_t choices;  // max(1, (256 - a) div b)
        std::uint8_t fallback; // a mod choices
    };
    static constexpr std::uint32_t lateRange = 70 + 3 * 255 + 1; // tk before mod 71
    std::vector<Parts> m_parts;                                  // [j][a]
    // [xint mod 11][y]: (xint + 2*(y mod 71)) mod 5, the share of eda + tk,
    // read per residue instead of two divisions.
    std::array<std::array<std::uint8_t, lateRange>, 11> m_lateByXint{};
    const std::uint8_t *m_late = m_lateByXint[0].data();
    std::uint32_t m_base = 0;      // (xint + 1460 + test + date) mod 71
    std::uint32_t m_clockBase = 0; // the clock's share of m_base
    qint64 m_days = 0;
    double m_dayFraction = 0;
    bool m_known = false;
};

template <bool Noise> QStringList encipherLines(WorkingState &s, const QStringList &lines)
{
    const int xy = s.xy, yk = s.yk;
    std::array<char16_t, 16> hex;
    for (int d = 0; d < 16; ++d)
        hex[d] = d < 10 ? s.gorsel[d + 52] : s.gorsel[d - 10];
    const ResidueSystem residues(s);
    PhotonNoise noise(s, xy);
    NoiseClock clock(s.clock);
    BlockSource source(s.mask.data(), yk);
    std::array<std::uint32_t, BlockSource::maxWords> words{};
    std::array<int, 64> residue{};
    auto test = static_cast<std::uint64_t>(s.test);

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        s.karsayg += h;
        if (h == 0 || h > longestLine || !source.loadLowBytes(line))
            continue;
        const qsizetype blocks = h / yk + (h % yk != 0 ? 1 : 0);
        QString out(blocks * 2 * (xy - 1), Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        for (qsizetype b = 0; b < blocks; ++b) {
            test += static_cast<std::uint64_t>(source.block(b, words.data()) + yk);
            if constexpr (Noise)
                noise.start(test, clock.now());
            // With noise the residues come first, as for Electron: their
            // divisions overlap better apart from the table reads.
            if constexpr (Noise)
                residues.encode(words.data(), residue.data());
            for (int j = 2; j <= xy; ++j) {
                auto v = static_cast<std::uint32_t>(Noise ? residue[j]
                                                          : residues.residue(j, words.data()));
                if constexpr (Noise)
                    v += static_cast<std::uint32_t>(s.an[j]) * noise.ek(j, v);
                *o++ = hex[v / 16];
                *o++ = hex[v % 16];
            }
        }
        s.karsayc += out.size();
        result[i] = std::move(out);
    }
    s.test = static_cast<qint64>(test);
    return result;
}

} // namespace

QStringList kuralf(WorkingState &s, const QStringList &lines, bool quantum)
{
    s.karsayg = 0;
    s.karsayc = 0;
    return quantum ? encipherLines<true>(s, lines) : encipherLines<false>(s, lines);
}

QStringList bozalf(WorkingState &s, const QStringList &lines, Instructions instructions)
{
    s.karsayg = 0;
    s.karsayc = 0;
    const int yk = s.yk;
    // Digit values of '0'..'F', the high digit first; ':'..'@' read as 26..32
    // and fail the check; -1 marks every other character, which makes the line
    // foreign.
    WideBlockReader::Digits digits;
    digits.value.fill(-1);
    for (int c = 0x30; c <= 0x46; ++c)
        digits.value[c] = static_cast<std::int8_t>(c > 0x40 ? s.gorme[c] + 10 : s.gorme[c] - 52);
    digits.firstWeight = 16;
    digits.secondWeight = 1;
    BlockReader reader(s, digits, instructions);

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        s.karsayg += h;
        if (h == 0 || h % reader.blockLength() != 0)
            continue;
        QString out(h / reader.blockLength() * yk, Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        if (!reader.read(line, [&](const quint8 *bytes) {
                for (int k = 0; k < yk; ++k)
                    // Zero is the padding; the text area never holds U+0000.
                    if (const int byte = (bytes[k] ^ s.mask[k]) & 0xFF; byte != 0)
                        *o++ = static_cast<char16_t>(byte);
            }))
            continue;
        out.truncate(o - reinterpret_cast<char16_t *>(out.data()));
        s.karsayc += out.size();
        result[i] = std::move(out);
    }
    return result;
}

} // namespace quantum
