#include "cipher/electron.h"

#include "cipher/alphabets.h"
#include "cipher/block_bytes.h"
#include "cipher/electron_noise.h"
#include "cipher/key_schedule.h"
#include "cipher/line_deciphering.h"
#include "cipher/line_runs.h"
#include "cipher/noise_clock.h"
#include "cipher/residue_system.h"
#include "cipher/wide_kernels.h"
#include "text/line_arena.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace quantum {

namespace {

constexpr qsizetype longestLine = longestEncipheredLine(CipherMode::Electron);
constexpr std::uint32_t digitLimit = 4096; // two base-64 digits

// Two characters as they lie in memory one after the other.
std::uint32_t pairOf(char16_t first, char16_t second)
{
    const char16_t pair[2] = {first, second};
    std::uint32_t packed;
    std::memcpy(&packed, pair, 4);
    return packed;
}

// The Electron noise with the values of one command at hand, so that the
// block loop can have it inline. Everything that depends on the residue a
// alone is looked up per (j, a); what depends on the block enters as two small
// numbers, so that a residue costs two additions and three table reads.
class DigitDraw {
public:
    explicit DigitDraw(const Key &key)
        : m_x(key.lastModulus), m_offset(static_cast<std::uint32_t>(key.noiseOffset)),
          m_parts(static_cast<std::size_t>(m_x + 1) * 256),
          m_weighted(static_cast<std::size_t>(m_x + 1) * twiceR)
    {
        for (int j = 2; j <= m_x; ++j) {
            const auto b = static_cast<std::uint32_t>(key.moduli[j]);
            const auto weight = static_cast<std::uint32_t>(key.noiseWeights[j]);
            const auto n = static_cast<std::uint32_t>(2 * (j - 1));
            const auto shift = static_cast<std::uint32_t>(key.stream[j - 2] & 0xFF);
            m_modulus[j] = b;
            m_shift[j] = shift;
            for (std::uint32_t r = 0; r < twiceR; ++r)
                m_weighted[static_cast<std::size_t>(j) * twiceR + r] =
                    static_cast<std::uint8_t>(r % 213 * ((b + weight) % 31) % 31);
            for (std::uint32_t a = 0; a < b; ++a) {
                // Values of ek that keep v = a + shift + b*ek below 4096.
                const std::uint32_t choices = (digitLimit - 1 - a - shift) / b + 1;
                m_parts[static_cast<std::size_t>(j) * 256 + a] = {
                    static_cast<std::uint16_t>(a + shift),
                    static_cast<std::uint16_t>(weight * a % 213),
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

    // Hands the value v of each residue residueOf(j), j = 2..lastModulus, raised by the noise
    // when Noise, to put(n, v) with n = 2(j-1); v mod 64 and v div 64 are its
    // two base-64 digits. clockShare is ClockShare's value for the clock
    // reading.
    template <bool Noise, typename Residue, typename Put>
    void draw(Residue residueOf, RunningSums &sums, std::uint32_t clockShare, Put put) const
    {
        // r = tk mod 213 and ek are built from parts already reduced, so that
        // nothing overflows however large the running sums grow, with t the
        // block's running value, g the residue sum and w the residue's weight:
        // r = (t*offset + 7 + g + w*a) mod 213,
        // ek = (r*(b + w) + a*(b + 1) + b + n + eda + t) mod 31
        // with eda + t = xint*123 + date + 2t.
        std::uint32_t tk = 0, late = 0;
        if constexpr (Noise) {
            tk = sums.blockStart(m_offset);
            late = sums.late(clockShare);
        }
        std::uint32_t sum = 0;
        // With noise the residues come first: the processor overlaps their
        // divisions better when the table lookups follow in a second loop.
        std::array<std::uint32_t, 64> residue;
        if constexpr (Noise)
            for (int j = 2; j <= m_x; ++j)
                residue[j] = static_cast<std::uint32_t>(residueOf(j));
        for (int j = 2; j <= m_x; ++j) {
            const std::uint32_t n = 2 * (j - 1);
            const auto a = Noise ? residue[j] : static_cast<std::uint32_t>(residueOf(j));
            sum += a;
            if constexpr (Noise) {
                const Parts &parts = m_parts[static_cast<std::size_t>(j) * 256 + a];
                tk += a;
                if (tk >= 213)
                    tk -= 213;
                // (r*(b + w) mod 31) + the rest + late, below sumRange,
                // then reduced mod 31 and bounded in one read.
                const std::uint32_t ek = m_bounded[parts.choicesAndRest + late +
                                                   m_weighted[static_cast<std::size_t>(j) * twiceR +
                                                              tk + parts.weightTimesA]];
                put(n, parts.shifted + m_modulus[j] * ek);
            } else {
                put(n, a + m_shift[j]);
            }
        }
        sums.addToResidues(sum);
    }

private:
    static constexpr std::uint32_t twiceR = 2 * 213; // tk + w*a mod 213, unreduced
    static constexpr std::uint32_t sumRange = 3 * 30 + 1;
    struct Parts {
        std::uint16_t shifted;        // a + shift
        std::uint16_t weightTimesA;   // w*a mod 213
        std::uint16_t choicesAndRest; // choices*sumRange + (a*(b + 1) + b + n) mod 31
    };
    int m_x;
    std::uint32_t m_offset;
    std::array<std::uint32_t, 64> m_modulus{};
    std::array<std::uint32_t, 64> m_shift{};
    std::vector<Parts> m_parts;           // [j][a]
    std::vector<std::uint8_t> m_weighted; // [j][r]: (r mod 213)*(b + w) mod 31
    // [choices][sum]: sum mod 31, bounded to below choices (at most 31) so
    // that v stays below 4096 and its high digit a Base64 digit.
    std::array<std::uint8_t, 32 * sumRange> m_bounded{};
};

// The residues, noise and digits one residue at a time, on any processor.
class NarrowDigitDraw {
public:
    explicit NarrowDigitDraw(const Key &key)
        : m_last(key.lastModulus), m_draw(key), m_residues(key), m_digitPair(digitLimit)
    {
        const auto &digit = alphabets().digit;
        for (std::uint32_t v = 0; v < digitLimit; ++v)
            m_digitPair[v] = pairOf(digit[v % 64], digit[v / 64]);
    }

    void drawRun(const BlockSource &source, bool noise, RunningSums &sums, NoiseClock &clock,
                 ClockShare &share, RunOutput &out) const
    {
        if (noise)
            drawBlocks<true>(source, sums, clock, share, out);
        else
            drawBlocks<false>(source, sums, clock, share, out);
    }

    void advanceRun(const BlockSource &source, RunningSums &sums) const
    {
        std::array<std::uint32_t, BlockSource::maxWords> words{};
        for (qsizetype b = 0; b < source.blocks(); ++b) {
            sums.addToT(static_cast<std::uint32_t>(source.block(b, words.data())));
            std::uint32_t sum = 0;
            for (int j = 2; j <= m_last; ++j)
                sum += static_cast<std::uint32_t>(m_residues.residue(j, words.data()));
            sums.addToResidues(sum);
        }
    }

private:
    template <bool Noise>
    void drawBlocks(const BlockSource &source, RunningSums &sums, NoiseClock &clock,
                    ClockShare &share, RunOutput &out) const
    {
        std::array<std::uint32_t, BlockSource::maxWords> words{};
        for (qsizetype b = 0; b < source.blocks(); ++b) {
            sums.addToT(static_cast<std::uint32_t>(source.block(b, words.data())));
            const std::uint32_t clockShare = Noise ? share.of(clock.now()) : 0;
            out.write(b, 1, [&](char16_t *to, qsizetype) {
                m_draw.draw<Noise>([&](int j) { return m_residues.residue(j, words.data()); }, sums,
                                   clockShare,
                                   [&](std::uint32_t, std::uint32_t v) {
                                       std::memcpy(to, &m_digitPair[v], 4);
                                       to += 2;
                                   });
            });
        }
    }

    int m_last;
    DigitDraw m_draw;
    ResidueSystem m_residues;
    std::vector<std::uint32_t> m_digitPair; // both characters of every v below 4096 at once
};

// The same with the vector kernels of the instruction set in use.
class WideDigitDraw {
public:
    WideDigitDraw(const WideKernels &kernels, EncipherTables tables)
        : m_kernels(kernels), m_tables(std::move(tables))
    {
    }

    void drawRun(const BlockSource &source, bool noise, RunningSums &sums, NoiseClock &clock,
                 ClockShare &share, RunOutput &out) const
    {
        m_kernels.drawElectron(m_tables, source, noise, sums, clock, share, out);
    }

    void advanceRun(const BlockSource &source, RunningSums &sums) const
    {
        m_kernels.advanceElectron(m_tables, source, sums);
    }

private:
    const WideKernels &m_kernels;
    EncipherTables m_tables;
};

class ElectronEncipherer final : public LineEncipherer {
public:
    ElectronEncipherer(const Key &key, bool noise, const std::function<Moment()> &clock)
        : m_last(key.lastModulus), m_length(key.length), m_noise(noise), m_clock(clock),
          m_source(key.stream.data(), key.length)
    {
        if (const WideKernels *kernels = wideKernels())
            if (auto tables = encipherTables(key)) {
                m_wide.emplace(*kernels, std::move(*tables));
                return;
            }
        m_narrow.emplace(key);
    }

    Tally encipher(Lines lines, CarriedSums &carried, LineSink out) override
    {
        NoiseClock clock(m_clock);
        ClockShare share;
        RunningSums sums = runningSums(carried);
        Tally tally;
        tally.written = m_runs.encipher(
            lines, out, m_arena, m_source, 2 * (m_last - 1),
            [&](std::size_t i) {
                const qsizetype blocks = blocksOf(lines[i], out.results[i]);
                if (blocks != 0)
                    tally.read += lines[i].size();
                return blocks;
            },
            [&](std::size_t i, qsizetype blocks) {
                m_source.addUnits(lines[i], blocks);
                return true;
            },
            [&](RunOutput &output) {
                if (m_wide)
                    m_wide->drawRun(m_source, m_noise, sums, clock, share, output);
                else
                    m_narrow->drawRun(m_source, m_noise, sums, clock, share, output);
            });
        carried = carriedSums(sums);
        return tally;
    }

    void advance(Lines lines, CarriedSums &carried) override
    {
        RunningSums sums = runningSums(carried);
        LineResult unused = LineResult::Empty;
        for (const QString &line : lines)
            if (const qsizetype blocks = blocksOf(line, unused); blocks != 0) {
                m_source.loadUnits(line, blocks);
                if (m_wide)
                    m_wide->advanceRun(m_source, sums);
                else
                    m_narrow->advanceRun(m_source, sums);
            }
        carried = carriedSums(sums);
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
        return 2 * h / m_length + (h % m_length != 0 ? 1 : 0);
    }

    // The running value t counts the key's last modulus plus one beyond the byte sum.
    RunningSums runningSums(const CarriedSums &carried) const
    {
        return {carried.bytes + static_cast<std::uint64_t>(m_last + 1), carried.residues};
    }
    CarriedSums carriedSums(const RunningSums &sums) const
    {
        return {sums.t - static_cast<std::uint64_t>(m_last + 1), sums.residues};
    }

    int m_last, m_length;
    bool m_noise;
    std::function<Moment()> m_clock;
    LineArena m_arena;
    LineRuns m_runs{shortLineBlocks()};
    BlockSource m_source;
    std::optional<WideDigitDraw> m_wide;
    std::optional<NarrowDigitDraw> m_narrow;
};

class ElectronDecipherer final : public LineDecipherer {
public:
    explicit ElectronDecipherer(const Key &key)
        : m_lines(BlockReader(key, digitsOf(key)), CipherMode::Electron, ReadCount::wholeBlocks)
    {
    }

    Tally decipher(Lines lines, LineSink out) override { return m_lines.decipher(lines, out); }

private:
    // Base64 digit values, the low digit first; -1 for every other character,
    // which marks a line as foreign.
    static WideBlockReader::Digits digitsOf(const Key &key)
    {
        WideBlockReader::Digits digits;
        digits.value.fill(-1);
        for (int d = 0; d < 64; ++d)
            digits.value[alphabets().digit[d]] = static_cast<std::int8_t>(d);
        digits.firstWeight = 1;
        digits.secondWeight = 64;
        for (int k = 2; k <= key.lastModulus; ++k)
            digits.shift[k - 2] = key.stream[k - 2] & 0xFF;
        return digits;
    }

    LineDeciphering<UnitWriter> m_lines;
};

} // namespace

std::unique_ptr<LineEncipherer> electronEncipherer(const Key &key, bool noise,
                                                   const std::function<Moment()> &clock)
{
    return std::make_unique<ElectronEncipherer>(key, noise, clock);
}

std::unique_ptr<LineDecipherer> electronDecipherer(const Key &key)
{
    return std::make_unique<ElectronDecipherer>(key);
}

} // namespace quantum
