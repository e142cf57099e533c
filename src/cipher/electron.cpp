#include "cipher/electron.h"

#include "cipher/block_bytes.h"
#include "cipher/block_reading.h"
#include "cipher/electron_noise.h"
#include "cipher/electron_wide.h"
#include "cipher/noise_clock.h"
#include "cipher/residue_system.h"
#include "cipher/unit_writer.h"
#include "cipher/working_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace quantum {

namespace {

constexpr qsizetype longestLine = 299999;
constexpr std::uint32_t digitLimit = 4096; // two base-64 digits

// Two characters as they lie in memory one after the other.
std::uint32_t pairOf(char16_t first, char16_t second)
{
    const char16_t pair[2] = {first, second};
    std::uint32_t packed;
    std::memcpy(&packed, pair, 4);
    return packed;
}

// rasgele's arithmetic with the values of one command at hand, so that the
// block loop can have it inline. Everything that depends on the residue a
// alone is looked up per (j, a); what depends on the block enters as two small
// numbers, so that a residue costs two additions and three table reads.
class DigitDraw {
public:
    DigitDraw(const WorkingState &s, int x)
        : m_x(x), m_zam(static_cast<std::uint32_t>(s.zam)),
          m_parts(static_cast<std::size_t>(x + 1) * 256),
          m_weighted(static_cast<std::size_t>(x + 1) * twiceR)
    {
        for (int j = 2; j <= m_x; ++j) {
            const auto b = static_cast<std::uint32_t>(s.an[j]);
            const auto secras = static_cast<std::uint32_t>(s.secras[j]);
            const auto n = static_cast<std::uint32_t>(2 * (j - 1));
            const auto shift = static_cast<std::uint32_t>(s.mask[j - 2] & 0xFF);
            m_modulus[j] = b;
            m_shift[j] = shift;
            for (std::uint32_t r = 0; r < twiceR; ++r)
                m_weighted[static_cast<std::size_t>(j) * twiceR + r] =
                    static_cast<std::uint8_t>(r % 213 * ((b + secras) % 31) % 31);
            for (std::uint32_t a = 0; a < b; ++a) {
                // Values of ek that keep v = a + shift + b*ek below 4096.
                const std::uint32_t choices = (digitLimit - 1 - a - shift) / b + 1;
                m_parts[static_cast<std::size_t>(j) * 256 + a] = {
                    static_cast<std::uint16_t>(a + shift),
                    static_cast<std::uint16_t>(secras * a % 213),
                    static_cast<std::uint16_t>(std::min(choices, 31u) * sumRange +
                                               (a * (b + 1) + b + n) % 31)};
            }
        }
        for (std::uint32_t choices = 1; choices <= 31; ++choices)
            for (std::uint32_t sum = 0; sum < sumRange; ++sum) {
                const std::uint32_t ek = sum % 31;
                m_bounded[choices * sumRange + sum] =
                    static_cast<std::uint8_t>(ek < choices ? ek : ek % choices);
            }
    }

    // Hands the value v of each residue en(j), j = 2..x, raised by the noise
    // when Noise, to put(n, v) with n = 2(j-1); v mod 64 and v div 64 are its
    // two base-64 digits. clockShare is ClockShare's value for the clock
    // reading.
    template <bool Noise, typename Residue, typename Put>
    void draw(Residue en, RunningSums &sums, std::uint32_t clockShare, Put put) const
    {
        // r = tk mod 213 and ek are built from parts already reduced, so that
        // nothing overflows however large test and gpsran grow:
        // r = (t*zam + 7 + gpsran + secras*a) mod 213,
        // ek = (r*(b + secras) + a*(b + 1) + b + n + eda + t) mod 31
        // with eda + t = xint*123 + date + 2t.
        std::uint32_t tk = 0, late = 0;
        if constexpr (Noise) {
            tk = sums.blockStart(m_zam);
            late = sums.late(clockShare);
        }
        std::uint32_t sum = 0;
        // With noise the residues come first: the processor overlaps their
        // divisions better when the table lookups follow in a second loop.
        std::array<std::uint32_t, 64> residue;
        if constexpr (Noise)
            for (int j = 2; j <= m_x; ++j)
                residue[j] = static_cast<std::uint32_t>(en(j));
        for (int j = 2; j <= m_x; ++j) {
            const std::uint32_t n = 2 * (j - 1);
            const auto a = Noise ? residue[j] : static_cast<std::uint32_t>(en(j));
            sum += a;
            if constexpr (Noise) {
                const Parts &parts = m_parts[static_cast<std::size_t>(j) * 256 + a];
                tk += a;
                if (tk >= 213)
                    tk -= 213;
                // (r*(b + secras) mod 31) + the rest + late, below sumRange,
                // then reduced mod 31 and bounded in one read.
                const std::uint32_t ek = m_bounded[parts.choicesAndRest + late +
                                                   m_weighted[static_cast<std::size_t>(j) * twiceR +
                                                              tk + parts.secrasTimesA]];
                put(n, parts.shifted + m_modulus[j] * ek);
            } else {
                put(n, a + m_shift[j]);
            }
        }
        sums.addToGpsran(sum);
    }

private:
    static constexpr std::uint32_t twiceR = 2 * 213; // tk + secras*a mod 213, unreduced
    static constexpr std::uint32_t sumRange = 3 * 30 + 1;
    struct Parts {
        std::uint16_t shifted;        // a + shift
        std::uint16_t secrasTimesA;   // secras*a mod 213
        std::uint16_t choicesAndRest; // choices*sumRange + (a*(b + 1) + b + n) mod 31
    };
    int m_x;
    std::uint32_t m_zam;
    std::array<std::uint32_t, 64> m_modulus{};
    std::array<std::uint32_t, 64> m_shift{};
    std::vector<Parts> m_parts;           // [j][a]
    std::vector<std::uint8_t> m_weighted; // [j][r]: (r mod 213)*(b + secras) mod 31
    // [choices][sum]: sum mod 31, bounded to below choices (at most 31) so
    // that v stays below 4096 and its high digit a Base64 digit.
    std::array<std::uint8_t, 32 * sumRange> m_bounded{};
};

// The residues, noise and digits one residue at a time, on any processor.
class NarrowDigitDraw {
public:
    explicit NarrowDigitDraw(WorkingState &s)
        : m_draw(s, s.xy), m_residues(s), m_digitPair(digitLimit)
    {
        for (std::uint32_t v = 0; v < digitLimit; ++v)
            m_digitPair[v] = pairOf(s.gorsel[v % 64], s.gorsel[v / 64]);
    }

    void drawLine(const BlockSource &source, qsizetype blocks, bool noise, RunningSums &sums,
                  NoiseClock &clock, ClockShare &share, char16_t *out) const
    {
        if (noise)
            drawBlocks<true>(source, blocks, sums, clock, share, out);
        else
            drawBlocks<false>(source, blocks, sums, clock, share, out);
    }

private:
    template <bool Noise>
    void drawBlocks(const BlockSource &source, qsizetype blocks, RunningSums &sums,
                    NoiseClock &clock, ClockShare &share, char16_t *out) const
    {
        std::array<std::uint32_t, BlockSource::maxWords> words{};
        for (qsizetype b = 0; b < blocks; ++b) {
            sums.addToT(static_cast<std::uint32_t>(source.block(b, words.data())));
            const std::uint32_t clockShare = Noise ? share.of(clock.now()) : 0;
            m_draw.draw<Noise>([&](int j) { return m_residues.residue(j, words.data()); }, sums,
                               clockShare,
                               [&](std::uint32_t, std::uint32_t v) {
                                   std::memcpy(out, &m_digitPair[v], 4);
                                   out += 2;
                               });
        }
    }

    DigitDraw m_draw;
    ResidueSystem m_residues;
    std::vector<std::uint32_t> m_digitPair; // both characters of every v below 4096 at once
};

template <typename Draw>
QStringList encipherLines(WorkingState &s, const Draw &draw, const QStringList &lines, bool noise)
{
    const int xy = s.xy, yk = s.yk;
    NoiseClock clock(s.clock);
    BlockSource source(s.mask.data(), yk);
    RunningSums sums(static_cast<std::uint64_t>(xy + 1) + static_cast<std::uint64_t>(s.test),
                     static_cast<std::uint64_t>(s.gpsran));
    ClockShare clockShare;

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        if (h == 0 || h > longestLine)
            continue;
        s.karsayg += h;
        source.loadUnits(line);
        const qsizetype blocks = 2 * h / yk + (h % yk != 0 ? 1 : 0);
        QString out(blocks * 2 * (xy - 1), Qt::Uninitialized);
        draw.drawLine(source, blocks, noise, sums, clock, clockShare,
                      reinterpret_cast<char16_t *>(out.data()));
        s.karsayc += out.size();
        result[i] = std::move(out);
    }
    s.test = static_cast<qint64>(sums.t) - (xy + 1);
    s.gpsran = static_cast<qint64>(sums.gpsran);
    return result;
}

} // namespace

void rasgele(WorkingState &s, int x, qint64 t, bool quantum, NoiseClock &clock)
{
    const DigitDraw draw(s, x);
    RunningSums sums(static_cast<std::uint64_t>(t), static_cast<std::uint64_t>(s.gpsran));
    const std::uint32_t share = ClockShare().of(clock.now());
    auto put = [&](std::uint32_t n, std::uint32_t v) {
        s.enk[n] = static_cast<int>(v % 64);
        s.enk[n + 1] = static_cast<int>(v / 64);
    };
    auto en = [&](int j) { return s.en[j]; };
    if (quantum)
        draw.draw<true>(en, sums, share, put);
    else
        draw.draw<false>(en, sums, share, put);
    s.gpsran = static_cast<qint64>(sums.gpsran);
}

QStringList kurala(WorkingState &s, const QStringList &lines, bool quantum,
                   Instructions instructions)
{
    s.karsayg = 0;
    s.karsayc = 0;
    if (instructions == Instructions::widest)
        if (const auto wide = WideDigitDraw::make(s))
            return encipherLines(s, *wide, lines, quantum);
    return encipherLines(s, NarrowDigitDraw(s), lines, quantum);
}

QStringList bozala(WorkingState &s, const QStringList &lines, Instructions instructions)
{
    s.karsayg = 0;
    s.karsayc = 0;
    const int xy = s.xy, yk = s.yk;
    // Base64 digit values, the low digit first; -1 for every other character,
    // which marks a line as foreign.
    WideBlockReader::Digits digits;
    digits.value.fill(-1);
    for (int d = 0; d < 64; ++d)
        digits.value[s.gorsel[d]] = static_cast<std::int8_t>(d);
    digits.firstWeight = 1;
    digits.secondWeight = 64;
    for (int k = 2; k <= xy; ++k)
        digits.shift[k - 2] = s.mask[k - 2] & 0xFF;
    BlockReader reader(s, digits, instructions);

    QStringList result = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype h = line.size();
        if (h == 0 || h % reader.blockLength() != 0)
            continue;
        s.karsayg += h;
        QString out(h / reader.blockLength() * yk / 2, Qt::Uninitialized);
        UnitWriter writer(reinterpret_cast<char16_t *>(out.data()));
        if (!reader.read(line, [&](const quint8 *bytes) {
                for (int k = 0; k < yk; ++k)
                    writer.add((bytes[k] ^ s.mask[k]) & 0xFF);
            }))
            continue;
        out.truncate(writer.end() - reinterpret_cast<char16_t *>(out.data()));
        s.karsayc += out.size();
        result[i] = std::move(out);
    }
    return result;
}

} // namespace quantum
