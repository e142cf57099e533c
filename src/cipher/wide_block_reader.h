#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quantum {

struct Key;

// Reads sixteen enciphered blocks at once with AVX-512, one block per vector
// lane: each residue's two digit characters, the number the residues hold and
// the redundancy check, exactly as ResidueSystem::decode settles them. Only
// for residue systems whose sums fit 56 bits (blocks of up to about six
// bytes), where the number is one 64-bit lane.
class WideBlockReader {
public:
    // How a mode writes the value of residue j: two characters, each a digit
    // of `value` (at most 127; -1 where the character is no digit), read back
    // as first*firstWeight + second*secondWeight - shift[j - 2].
    struct Digits {
        std::array<std::int8_t, 128> value;
        int firstWeight = 1;
        int secondWeight = 1;
        std::array<int, 64> shift{};
    };

    // Null when the processor lacks the instructions or the blocks are too
    // large for one lane.
    static std::unique_ptr<WideBlockReader> make(const Key &key, const Digits &digits);

    enum class Outcome {
        read,    // numbers[b] holds block b's number, its bytes least significant first
        failed,  // a character is no digit or a block fails the check
        unusual, // a value below zero, which only the classic routines settle
    };

    static constexpr int groupSize = 16;

    // The numbers of `blocks` (1 to 16) blocks of 2(lastModulus-1) characters each.
    Outcome read(const char16_t *units, int blocks, std::uint64_t *numbers) const;

    struct Residue {
        std::int32_t modulus;
        float reciprocal;
        std::int32_t shift;
        std::int32_t inverse;    // of P/modulus, mod modulus (the base residues)
        std::uint64_t cofactor;  // P/modulus (the base residues)
        double doubleReciprocal; // 1/modulus (the three redundant residues)
    };

    struct Tables {
        int base = 0; // the residues that hold the number; three redundant ones follow
        std::uint64_t product = 0;
        double productReciprocal = 0;
        std::int32_t weights = 0; // firstWeight | secondWeight << 16
        std::vector<Residue> residues;
        std::array<std::uint8_t, 128> digits{}; // 0x80 where no digit
    };

private:
    WideBlockReader() = default;

    Tables m_tables;
};

} // namespace quantum
