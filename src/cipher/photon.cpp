#include "cipher/photon.h"

#include "cipher/alphabets.h"
#include "cipher/block_bytes.h"
#include "cipher/key_schedule.h"
#include "cipher/line_deciphering.h"
#include "cipher/line_runs.h"
#include "cipher/noise_clock.h"
#include "cipher/photon_clock.h"
#include "cipher/residue_system.h"
#include "cipher/wide_kernels.h"
#include "text/line_arena.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace quantum {

namespace {

constexpr qsizetype longestLine = longestEncipheredLine(CipherMode::Photon);

// The Photon noise with the values of one command at hand: ek, the random
// multiple of the modulus b added to the residue a, from the running byte sum
// t: tk = (xint + 7 + 3a + 1453 + t + date) mod 71, eda = xint mod 11 + a + tk,
// ek = (b*j + 3j + a + b + a*b + eda + tk) mod 5, bounded so that a + b*ek
// stays below 256. The parts are reduced first, so that nothing overflows
// however large t grows.
//
// What depends on j and a alone, [j-2][a]: (b*j + 3j + a + b + a*b + a) mod 5,
// the count of values of ek that keep the sum below 256, max(1, (256 - a)
// div b), shifted by 8, and the ek taken where the drawn one leaves no room,
// a mod that count, shifted by 16.
std::vector<std::int32_t> photonNoiseParts(const Key &key)
{
    std::vector<std::int32_t> parts(static_cast<std::size_t>(key.lastModulus - 1) * 256);
    for (int j = 2; j <= key.lastModulus; ++j) {
        const int b = key.moduli[j];
        for (int a = 0; a < b; ++a) {
            int c = (256 - a) / b;
            if (c == 0)
                c = 1;
            parts[static_cast<std::size_t>(j - 2) * 256 + a] =
                (b * j + 3 * j + a + b + a * b + a) % 5 | c << 8 | (a % 256 % c) << 16;
        }
    }
    return parts;
}

class PhotonNoise {
public:
    explicit PhotonNoise(const Key &key)
        : m_parts(static_cast<std::size_t>(key.lastModulus + 1) * 256)
    {
        const std::vector<std::int32_t> parts = photonNoiseParts(key);
        for (std::size_t i = 0; i < parts.size(); ++i)
            m_parts[2 * 256 + i] = {static_cast<std::uint8_t>(parts[i]),
                                    static_cast<std::uint8_t>(parts[i] >> 8),
                                    static_cast<std::uint8_t>(parts[i] >> 16)};
        for (std::uint32_t x = 0; x < 11; ++x)
            for (std::uint32_t y = 0; y < lateRange; ++y)
                m_lateByXint[x][y] = static_cast<std::uint8_t>((x + 2 * (y % 71)) % 5);
    }

    // Per block: the parts that do not depend on the residue.
    void start(std::uint64_t byteSum, const Moment &now)
    {
        if (now.days != m_days || now.dayFraction != m_dayFraction || !m_known) {
            m_days = now.days;
            m_dayFraction = now.dayFraction;
            m_known = true;
            const PhotonClock share = photonClock(now);
            m_clockBase = share.base;
            m_late = &m_lateByXint[share.xint11][0];
        }
        m_base = (m_clockBase + static_cast<std::uint32_t>(byteSum % 71)) % 71;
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
    std::uint32_t m_base = 0;      // (xint + 1460 + t + date) mod 71
    std::uint32_t m_clockBase = 0; // the clock's share of m_base
    qint64 m_days = 0;
    double m_dayFraction = 0;
    bool m_known = false;
};

class PhotonEncipherer final : public LineEncipherer {
public:
    PhotonEncipherer(const Key &key, bool noise, const std::function<Moment()> &clock)
        : m_key(key), m_noise(noise), m_clock(clock), m_residues(key), m_draw(key),
          m_source(key.stream.data(), key.length), m_kernels(wideKernels())
    {
        if (m_kernels != nullptr)
            m_tables = encipherTables(key);
    }

    Tally encipher(Lines lines, CarriedSums &sums, LineSink out) override
    {
        return m_noise ? encipherLines<true>(lines, sums.bytes, out)
                       : encipherLines<false>(lines, sums.bytes, out);
    }

    void advance(Lines lines, CarriedSums &sums) override
    {
        // Every byte of a block adds its value and one, noise or not.
        std::array<std::uint32_t, BlockSource::maxWords> words{};
        LineResult unused = LineResult::Empty;
        for (const QString &line : lines) {
            const qsizetype blocks = blocksOf(line, unused);
            if (blocks == 0 || !m_source.loadLowBytes(line, blocks))
                continue;
            for (qsizetype b = 0; b < blocks; ++b)
                sums.bytes +=
                    static_cast<std::uint64_t>(m_source.block(b, words.data()) + m_key.length);
        }
    }

private:
    // The blocks of a line, or 0 for a line left as it is, with its result.
    qsizetype blocksOf(const QString &line, LineResult &result) const
    {
        const qsizetype h = line.size();
        if (h == 0)
            return 0;
        if (h > longestLine) {
            result = LineResult::TooLong;
            return 0;
        }
        return h / m_key.length + (h % m_key.length != 0 ? 1 : 0);
    }

    template <bool Noise> Tally encipherLines(Lines lines, std::uint64_t &byteSum, LineSink out)
    {
        Tally tally;
        NoiseClock clock(m_clock);
        tally.written = m_runs.encipher(
            lines, out, m_arena, m_source, 2 * (m_key.lastModulus - 1),
            [&](std::size_t i) {
                tally.read += lines[i].size();
                return blocksOf(lines[i], out.results[i]);
            },
            [&](std::size_t i, qsizetype blocks) {
                if (m_source.addLowBytes(lines[i], blocks))
                    return true;
                out.results[i] = LineResult::BeyondLatin1;
                return false;
            },
            [&](RunOutput &output) {
                if (m_tables)
                    m_kernels->drawPhoton(*m_tables, m_source, Noise, byteSum, clock, output);
                else
                    drawBlocks<Noise>(byteSum, clock, output);
            });
        return tally;
    }

    // The run's blocks one at a time, on any processor.
    template <bool Noise> void drawBlocks(std::uint64_t &byteSum, NoiseClock &clock, RunOutput &out)
    {
        const int last = m_key.lastModulus, length = m_key.length;
        const std::array<char16_t, 16> &hex = hexDigits();
        std::array<std::uint32_t, BlockSource::maxWords> words{};
        std::array<int, 64> residue{};
        for (qsizetype b = 0; b < m_source.blocks(); ++b) {
            byteSum += static_cast<std::uint64_t>(m_source.block(b, words.data()) + length);
            if constexpr (Noise)
                m_draw.start(byteSum, clock.now());
            // With noise the residues come first, as for Electron: their
            // divisions overlap better apart from the table reads.
            if constexpr (Noise)
                m_residues.encode(words.data(), residue.data());
            out.write(b, 1, [&](char16_t *o, qsizetype) {
                for (int j = 2; j <= last; ++j) {
                    auto v = static_cast<std::uint32_t>(
                        Noise ? residue[j] : m_residues.residue(j, words.data()));
                    if constexpr (Noise)
                        v += static_cast<std::uint32_t>(m_key.moduli[j]) * m_draw.ek(j, v);
                    *o++ = hex[v / 16];
                    *o++ = hex[v % 16];
                }
            });
        }
    }

    LineArena m_arena;
    LineRuns m_runs{shortLineBlocks()};
    const Key m_key;
    bool m_noise;
    std::function<Moment()> m_clock;
    const ResidueSystem m_residues;
    PhotonNoise m_draw;
    BlockSource m_source;
    const WideKernels *m_kernels;
    std::optional<EncipherTables> m_tables;
};

class PhotonDecipherer final : public LineDecipherer {
public:
    explicit PhotonDecipherer(const Key &key)
        : m_lines(BlockReader(key, digits()), CipherMode::Photon, ReadCount::everyLine)
    {
    }

    Tally decipher(Lines lines, LineSink out) override { return m_lines.decipher(lines, out); }

private:
    // Digit values of '0'..'F', the high digit first; ':'..'@' read as 26..32
    // and fail the check; -1 marks every other character, which makes the line
    // foreign.
    static WideBlockReader::Digits digits()
    {
        WideBlockReader::Digits digits;
        digits.value.fill(-1);
        for (char16_t c = u'0'; c <= u'F'; ++c)
            digits.value[c] = static_cast<std::int8_t>(hexDigitValue(c));
        digits.firstWeight = 16;
        digits.secondWeight = 1;
        return digits;
    }

    LineDeciphering<ByteWriter> m_lines;
};

} // namespace

std::unique_ptr<LineEncipherer> photonEncipherer(const Key &key, bool noise,
                                                 const std::function<Moment()> &clock)
{
    return std::make_unique<PhotonEncipherer>(key, noise, clock);
}

std::unique_ptr<LineDecipherer> photonDecipherer(const Key &key)
{
    return std::make_unique<PhotonDecipherer>(key);
}

} // namespace quantum
