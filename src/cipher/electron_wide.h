#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quantum {

class BlockSource;
class ClockShare;
class NoiseClock;
struct RunningSums;
struct Key;

// Electron's digits for a whole line, sixteen blocks at a time with AVX-512
// on processors that have it: one vector lane per block, so the running sums
// of the noise are vector sums too, and no table is read but the 64 digits.
// It writes exactly what the scalar path writes.
class WideDigitDraw {
public:
    // Null when the processor lacks the instructions.
    static std::unique_ptr<WideDigitDraw> make(const Key &key);

    // The 2(lastModulus-1) digits of each of the line's blocks, written to out, with
    // or without the noise; sums, clock and share advance as block by block.
    void drawLine(const BlockSource &source, qsizetype blocks, bool noise, RunningSums &sums,
                  NoiseClock &clock, ClockShare &share, char16_t *out) const;

    static constexpr int maxBytePairs = 9; // blocks of up to 17 bytes

    // The values one residue j = 2..lastModulus needs, the same for every block.
    struct Residue {
        std::array<std::int32_t, maxBytePairs> bytePowers; // 256^2p | 256^(2p+1) << 16, mod b
        std::int32_t modulus;                              // b = moduli[j]
        float reciprocal;                                  // 1/b
        std::int32_t shift;                                // stream[j-2] mod 256
        std::int32_t weight213;                            // noise weight w mod 213
        std::int32_t weight31;                             // (b + w) mod 31
        std::int32_t modulusPlusOne;                       // b + 1
        std::int32_t constant;                             // b + 2(j-1)
        std::int32_t roomRest;                             // (4095 - shift) mod b
        std::int32_t roomSpan;                             // b * ((4095 - shift) div b + 1)
    };

    struct Tables {
        int length = 0; // bytes of a block
        int bytePairs = 0;
        std::int32_t offset213 = 0;    // the noise offset mod 213
        std::vector<Residue> residues; // j = 2..lastModulus
        std::array<std::uint8_t, 64> digits{};
    };

private:
    explicit WideDigitDraw(const Key &key);

    Tables m_tables;
};

} // namespace quantum
