#pragma once

#include <QString>

#include <array>

namespace quantum {

struct CipherState;

// Passwords shorter than this are refused; of longer ones, only the first
// passwordUnitsUsed code units count.
inline constexpr int shortestPassword = 3;
inline constexpr int passwordUnitsUsed = 17;

// The key material one command derives from the password. Arrays count
// from the positions the modes use, so a block's residues are residue 2 to
// residue lastModulus.
struct Key {
    int length = 0;      // password code units in use, 3..17: the bytes of a block
    int lastModulus = 0; // a block's residues are taken modulo moduli[2..lastModulus]
    // The prime table in the password's order: moduli[2..63] the primes
    // 11..317, of which only the first 36 or so move; moduli[64..97] the
    // primes 317..523; moduli[1] and moduli[98..100] are 0.
    std::array<int, 101> moduli{};
    // The key stream, stream[k] = value[k mod length] + 255 * value[k-1 mod
    // length]; the modes use it modulo 256.
    std::array<int, 64> stream{};
    std::array<int, 64> noiseWeights{}; // [0..lastModulus], random in 0..1452
    int noiseOffset = 0;                // random, below 1453
};

// The key schedule. The password has at least shortestPassword code units.
// The noise weights and offset are drawn from the state's random source,
// seeded by its clock.
Key scheduleKey(const QString &password, CipherState &state);

// Steps of the schedule.

// A password code unit's low byte moved into 20..128.
int passwordValue(char16_t unit);

// The primes by position: [i] is the (i+2)-th prime for i = 1..97 (5 to
// 523), [0] and [98..100] are 0.
std::array<int, 101> primeTable();

// The fewest leading moduli moduli[2..m] whose product reaches 256^bytes;
// returns m. Logarithms in single precision, as the ciphertexts fix it.
int moduliNeeded(const std::array<int, 101> &moduli, int bytes);

} // namespace quantum
