// Deciphering a vector of blocks at a time (see lane_arithmetic.h for how the
// file is included): each block's characters give its residues, Chinese
// remaindering over the base residues in limbs of 15 bits gives its number,
// and the three redundant residues must agree with it, exactly as
// ResidueSystem::decode settles a block whose values read back are not
// below zero.
#pragma once

#include "cipher/wide_kernels.h"

namespace quantum {
namespace {

constexpr int maxResidues = 64;

struct Residues {
    V r[maxResidues]; // reduced by their moduli
    M foreign;        // a character no digit, or a rule of the form broken
    M negative;       // a value read back below zero
};

// Two digit characters per residue (Electron, Photon).
QUANTUM_LANES_TARGET inline void digitPairs(const ReaderTables &t, const char16_t *units, M valid,
                                            Residues &out)
{
    const V firstPair = times(Lanes::iota(), t.count); // each block's first character pair
    const V weights = Lanes::set(t.weights);
    // valuesOf: each pair's digit values, or a byte with its top bit set for
    // a character that is no digit.
    auto read = [&](auto valuesOf) QUANTUM_LANES_TARGET {
        for (int k = 0; k < t.count; ++k) {
            const ReaderTables::Residue &r = t.residues[k];
            const V d = Lanes::bitAnd(valuesOf(Lanes::gather<4>(units, plus(firstPair, k), valid)),
                                      Lanes::set(0x00FF00FF));
            out.foreign = Lanes::either(out.foreign, Lanes::anyBits(d, Lanes::set(0x00800080)));
            const V value = plus(Lanes::madd16(d, weights), -r.shift);
            out.negative = Lanes::either(out.negative, Lanes::gt(Lanes::zero(), value));
            out.r[k] = smallRemainder(value, r.modulus, r.reciprocalUp);
        }
    };
    if (t.base64) {
        // A character from U+0100 up is none; below, Base64 says.
        read([&](V pair) QUANTUM_LANES_TARGET {
            out.foreign = Lanes::either(out.foreign, Lanes::anyBits(pair, Lanes::set(0xFF00FF00)));
            return Lanes::base64Values(pair);
        });
        return;
    }
    const auto digits = Lanes::table128(t.digits.data(), t.digitSpan);
    // Characters counted from the first digit; one below it wraps to a value
    // from U+FF00 up (and takes one off its neighbour, in a lane that fails).
    const V base = Lanes::set(t.digitBase * 0x10001);
    read([&](V pair) QUANTUM_LANES_TARGET {
        pair = Lanes::sub(pair, base);
        // A character 128 or more past the first digit is none; below, the table says.
        out.foreign = Lanes::either(out.foreign, Lanes::anyBits(pair, Lanes::set(0xFF80FF80)));
        return Lanes::lookup(digits, pair);
    });
}

// Proton: a code unit per pair of residues, its value less 256 and the key
// stream's byte divided by the radix; the last pair's second residue is the
// filler, below every modulus of the block's first half.
QUANTUM_LANES_TARGET inline void protonUnits(const ReaderTables &t, const char16_t *units,
                                             int blocks, M valid, Residues &out)
{
    const V firstUnit = times(Lanes::iota(), t.units);
    // The line's last unit alone is read by itself: a gather of 32 bits
    // from it would reach past the line.
    const M lastBlock = Lanes::eq(Lanes::iota(), Lanes::set(blocks - 1));
    const std::int32_t lastUnit = units[(blocks - 1) * t.units + t.units - 1];
    for (int p = 0; p < t.units; ++p) {
        const bool last = p == t.units - 1;
        V u = Lanes::gather<2>(units, plus(firstUnit, p),
                               last ? Lanes::without(valid, lastBlock) : valid);
        u = Lanes::bitAnd(u, Lanes::set(0xFFFF));
        if (last)
            u = Lanes::blend(lastBlock, u, Lanes::set(lastUnit));
        out.foreign = Lanes::either(out.foreign, Lanes::gt(Lanes::set(256), u));
        const V w = plus(u, -256 - t.unitShift[p]);
        const M below = Lanes::gt(Lanes::zero(), w);
        out.negative = Lanes::either(out.negative, below);
        const V high =
            Lanes::truncate(Lanes::fmul(Lanes::toFloat(w), Lanes::fset(t.radixReciprocal)));
        V low = Lanes::sub(w, shortTimes(high, t.radix));
        // The float quotient may be one off either way.
        const V radix = Lanes::set(t.radix);
        const M under = Lanes::gt(Lanes::zero(), low);
        const M over = Lanes::gt(low, Lanes::set(t.radix - 1));
        low = Lanes::subWhere(over, Lanes::addWhere(under, low, radix), radix);
        const V quotient =
            Lanes::subWhere(under, Lanes::addWhere(over, high, Lanes::set(1)), Lanes::set(1));
        const ReaderTables::Residue &r = t.residues[2 * p];
        out.r[2 * p] = smallRemainder(quotient, r.modulus, r.reciprocalUp);
        if (2 * p + 1 < t.count) {
            const ReaderTables::Residue &next = t.residues[2 * p + 1];
            out.r[2 * p + 1] = smallRemainder(low, next.modulus, next.reciprocalUp);
        } else {
            const M filler = Lanes::gt(low, Lanes::set(t.smallestLow - 1));
            out.foreign = Lanes::either(out.foreign, Lanes::without(filler, below));
        }
    }
}

// The number of each block from its residues into words (word c of lane l
// at words[c * Lanes::count + l]); the lanes whose redundant residues agree.
QUANTUM_LANES_TARGET inline M blockNumbers(const ReaderTables &t, const Residues &in,
                                           std::uint32_t *words)
{
    // t_i = r_i / (P/m_i) mod m_i, two to a lane for the multiply-adds, and
    // the quotient of sum t_i * P/m_i by P, estimated from sum t_i / m_i and
    // taken low enough that it is the quotient or one less.
    V pairs[(maxResidues + 1) / 2];
    Lanes::F estimate = Lanes::fset(0);
    for (int i = 0; i < t.base; ++i) {
        const ReaderTables::Residue &r = t.residues[i];
        const V scaled = smallRemainder(shortTimes(in.r[i], r.inverse), r.modulus, r.reciprocalUp);
        estimate = Lanes::fmadd(Lanes::toFloat(scaled), Lanes::fset(r.reciprocal), estimate);
        pairs[i / 2] = i % 2 == 0 ? scaled : Lanes::bitOr(pairs[i / 2], Lanes::shl(scaled, 16));
    }
    const V quotient = Lanes::truncate(Lanes::fsub(estimate, Lanes::fset(1.0f / 1024)));

    // x = sum t_i * P/m_i - quotient * P, limb by limb with the carries.
    const int pairCount = (t.base + 1) / 2;
    const V limbMask = Lanes::set((1 << ReaderTables::limbBits) - 1);
    V x[ReaderTables::maxLimbs];
    V carry = Lanes::zero();
    for (int l = 0; l < t.limbs; ++l) {
        V sum = Lanes::sub(carry, shortTimes(quotient, t.product[l]));
        for (int p = 0; p < pairCount; ++p)
            sum = Lanes::add(sum,
                             Lanes::madd16(pairs[p], Lanes::set(t.cofactorPairs[p * t.limbs + l])));
        x[l] = Lanes::bitAnd(sum, limbMask);
        carry = Lanes::sra(sum, ReaderTables::limbBits);
    }
    // x is below 2P now; where it is not below P, x - P.
    V less[ReaderTables::maxLimbs];
    V borrow = Lanes::zero();
    for (int l = 0; l < t.limbs; ++l) {
        const V d = Lanes::add(plus(x[l], -t.product[l]), borrow);
        less[l] = Lanes::bitAnd(d, limbMask);
        borrow = Lanes::sra(d, ReaderTables::limbBits);
    }
    const M atLeastProduct = Lanes::eq(borrow, Lanes::zero());
    for (int l = 0; l < t.limbs; ++l)
        x[l] = Lanes::blend(atLeastProduct, x[l], less[l]);

    // The redundant residues: x mod m from the limbs, two to a multiply-add.
    M good = Lanes::eq(Lanes::zero(), Lanes::zero());
    for (int c = 0; c < 3; ++c) {
        const ReaderTables::Residue &r = t.residues[t.base + c];
        V sum = Lanes::zero();
        for (int l = 0; l < t.limbs; l += 2) {
            const V two = l + 1 < t.limbs ? Lanes::bitOr(x[l], Lanes::shl(x[l + 1], 16)) : x[l];
            sum = Lanes::add(sum, Lanes::madd16(two, Lanes::set(t.checkPowers[c][l / 2])));
        }
        good = Lanes::both(
            good, Lanes::eq(wideRemainder(sum, r.modulus, r.reciprocal), in.r[t.base + c]));
    }

    // The bytes, least significant first, four to a word.
    for (int c = 0; c < t.words; ++c) {
        V w = Lanes::zero();
        for (int l = 0; l < t.limbs; ++l) {
            const int shift = ReaderTables::limbBits * l - 32 * c;
            if (shift >= 32 || shift <= -ReaderTables::limbBits)
                continue;
            w = Lanes::bitOr(w, shift >= 0 ? Lanes::shl(x[l], shift) : Lanes::shr(x[l], -shift));
        }
        Lanes::store(words + c * Lanes::count, w);
    }
    return good;
}

QUANTUM_LANES_TARGET ReadOutcome readBlocks(const ReaderTables &t, const char16_t *units,
                                            int blocks, std::uint32_t *words)
{
    const M valid = Lanes::firstLanes(blocks);
    const unsigned all = Lanes::bits(valid);
    // The next group's characters are on their way while this one is read:
    // the gathers would otherwise wait on memory.
    const int groupBytes = Lanes::count * 2 * (t.protonUnits ? t.units : 2 * t.count);
    const char *next = reinterpret_cast<const char *>(units) + groupBytes;
    for (int offset = 0; offset < groupBytes; offset += 64)
        __builtin_prefetch(next + offset);
    Residues residues;
    residues.foreign = Lanes::none();
    residues.negative = Lanes::none();
    if (t.protonUnits)
        protonUnits(t, units, blocks, valid, residues);
    else
        digitPairs(t, units, valid, residues);
    if ((Lanes::bits(residues.foreign) & all) != 0)
        return ReadOutcome::failed;
    if ((Lanes::bits(residues.negative) & all) != 0)
        return ReadOutcome::unusual;
    return (Lanes::bits(blockNumbers(t, residues, words)) & all) == all ? ReadOutcome::read
                                                                        : ReadOutcome::failed;
}

} // namespace
} // namespace quantum
