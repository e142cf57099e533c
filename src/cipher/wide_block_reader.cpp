/*
 * Builds the tables from which the vector kernels read enciphered blocks. Each public make()
 * records how its mode writes residues, then hands the tables to the private make(), which adds
 * what follows from the moduli: the product P of all but the top three, the cofactors P/m with
 * their inverses, and the limb powers for the three checking moduli. Large numbers are arrays of
 * limbs, lowest first. The result is null when there are no kernels or the key exceeds their
 * limits.
 */
#include "cipher/wide_block_reader.h"

#include "cipher/alphabets.h"
#include "cipher/key_schedule.h"
#include "cipher/modular_inverse.h"

#include <cmath>

namespace quantum {

namespace {

constexpr int limbBits = ReaderTables::limbBits;
constexpr std::uint32_t limbMask = (1u << limbBits) - 1;
using Limbs = std::array<std::uint32_t, ReaderTables::maxLimbs + 1>;

// Carries run from the lowest limb up; one out of the top limb is dropped. Limbs has one limb more
// than the kernels take, so usedLimbs() can notice a number that has outgrown them.
void multiply(Limbs &a, std::uint32_t factor)
{
    std::uint32_t carry = 0;
    for (auto &limb : a) {
        const std::uint32_t v = limb * factor + carry;
        limb = v & limbMask;
        carry = v >> limbBits;
    }
}

// a := a / divisor; returns the remainder.
std::uint32_t divide(Limbs &a, std::uint32_t divisor)
{
    std::uint32_t rest = 0;
    // Long division from the top limb down: the rest stays below the divisor, so each quotient
    // fits in a limb.
    for (auto limb = a.rbegin(); limb != a.rend(); ++limb) {
        const std::uint32_t v = rest << limbBits | *limb;
        *limb = v / divisor;
        rest = v % divisor;
    }
    return rest;
}

int usedLimbs(const Limbs &a)
{
    int n = static_cast<int>(a.size());
    while (n > 1 && a[n - 1] == 0)
        --n;
    return n;
}

// The value of each Base64 digit, -1 for every other character.
std::array<std::int8_t, 128> base64Values()
{
    std::array<std::int8_t, 128> value;
    value.fill(-1);
    for (int d = 0; d < 64; ++d)
        value[static_cast<unsigned char>(base64Alphabet[d])] = static_cast<std::int8_t>(d);
    return value;
}

} // namespace

std::unique_ptr<WideBlockReader> WideBlockReader::make(const Key &key, ReaderTables t)
{
    const WideKernels *kernels = wideKernels();
    // A last modulus of 10 gives 9 moduli, 6 of them holding the number. Below four moduli none
    // would be left to hold it.
    t.count = key.lastModulus - 1;
    t.base = t.count - 3;
    if (kernels == nullptr || t.count > 64 || t.base < 1 || (key.length + 3) / 4 > maxWords)
        return nullptr;
    Limbs product{};
    product[0] = 1;
    for (int i = 0; i < t.base; ++i)
        multiply(product, static_cast<std::uint32_t>(key.moduli[i + 2]));
    // The sums stay below base * P, and x below 2P.
    Limbs bound = product;
    // With a single base modulus, base * P is only P, so the factor of 2 keeps room for x.
    multiply(bound, static_cast<std::uint32_t>(std::max(t.base, 2)));
    t.limbs = usedLimbs(bound);
    if (t.limbs > ReaderTables::maxLimbs)
        return nullptr;
    t.words = (key.length + 3) / 4;
    for (int l = 0; l < t.limbs; ++l)
        t.product[l] = static_cast<std::int32_t>(product[l]);

    // Two cofactors share a word, the even k in its low half; an odd base leaves the last high
    // half zero.
    const int pairs = (t.base + 1) / 2;
    t.cofactorPairs.assign(static_cast<std::size_t>(pairs) * t.limbs, 0);
    for (int k = 0; k < t.count; ++k) {
        ReaderTables::Residue &r = t.residues[k];
        const std::int32_t m = key.moduli[k + 2];
        r.modulus = m;
        r.reciprocal = 1.0f / static_cast<float>(m);
        // 1/m raised by two units in the last place: see smallRemainder.
        r.reciprocalUp = std::nextafter(std::nextafter(r.reciprocal, 2.0f), 2.0f);
        if (k < t.base) {
            Limbs cofactor = product;
            divide(cofactor, static_cast<std::uint32_t>(m));
            Limbs copy = cofactor;
            // divide() overwrites its argument, hence the copy. For base moduli 3, 5 and 8, P is
            // 120 and the cofactor of 5 is 24, which leaves 4; its inverse is 4, as 16 leaves 1.
            r.inverse =
                modularInverse(static_cast<int>(divide(copy, static_cast<std::uint32_t>(m))), m);
            for (int l = 0; l < t.limbs; ++l)
                t.cofactorPairs[static_cast<std::size_t>(k / 2) * t.limbs + l] |=
                    static_cast<std::int32_t>(cofactor[l] << (k % 2 == 0 ? 0 : 16));
        }
    }
    for (int c = 0; c < 3; ++c) {
        const std::int32_t m = t.residues[t.base + c].modulus;
        std::int32_t power = 1;
        // At step l, power is 2^(limbBits * l) mod m, so the number's residue can be summed from
        // its limbs.
        for (int l = 0; l < t.limbs; ++l) {
            t.checkPowers[c][l / 2] |= power << (l % 2 == 0 ? 0 : 16);
            power = (power << limbBits) % m;
        }
    }

    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<WideBlockReader> reader(new WideBlockReader);
    reader->m_kernels = kernels;
    reader->m_tables = std::move(t);
    return reader;
}

std::unique_ptr<WideBlockReader> WideBlockReader::make(const Key &key, const Digits &digits)
{
    ReaderTables t;
    t.residues.resize(static_cast<std::size_t>(std::max(key.lastModulus - 1, 0)));
    for (std::size_t k = 0; k < t.residues.size() && k < digits.shift.size(); ++k)
        t.residues[k].shift = digits.shift[k];
    // One weight to each 16-bit half: 16 and 1 give 0x10010.
    t.weights = digits.firstWeight | digits.secondWeight << 16;
    int first = 128, last = -1;
    for (int c = 0; c < 128; ++c)
        if (digits.value[c] >= 0) {
            first = std::min(first, c);
            last = c;
        }
    t.digitBase = std::min(first, last);
    t.digitSpan = last - t.digitBase + 1;
    // Digit values are at most 127, so the top bit marks gaps, such as those between '9' and 'A'
    // in hexadecimal.
    t.digits.fill(0x80);
    for (int c = t.digitBase; c <= last; ++c)
        if (digits.value[c] >= 0)
            t.digits[c - t.digitBase] = static_cast<std::uint8_t>(digits.value[c]);
    t.base64 = digits.value == base64Values();
    return make(key, std::move(t));
}

std::unique_ptr<WideBlockReader> WideBlockReader::make(const Key &evenKey, const ProtonUnits &units)
{
    ReaderTables t;
    t.residues.resize(static_cast<std::size_t>(std::max(evenKey.lastModulus - 1, 0)));
    t.protonUnits = true;
    // Rounds up: a last modulus of 10 has 9 residues, hence 5 units.
    t.units = evenKey.lastModulus / 2;
    t.radix = units.radix;
    t.radixReciprocal = 1.0f / static_cast<float>(units.radix);
    t.smallestLow = units.smallestLow;
    // Checked here because the loop below fills unitShift before the other make() tests the key's
    // size.
    if (t.units > static_cast<int>(t.unitShift.size()))
        return nullptr;
    for (int p = 0; p < t.units; ++p)
        t.unitShift[p] = evenKey.stream[2 * p] & 0xFF;
    return make(evenKey, std::move(t));
}

} // namespace quantum
