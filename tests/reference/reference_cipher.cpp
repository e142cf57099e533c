/*
 * Enciphers and deciphers text through residues, in plain steps. keySchedule comes first: it fills
 * the State with moduli, mask stream and noise weights, which the other functions read. Text
 * becomes bytes, each block of s.length bytes is masked and taken as one number, and the residues
 * of that number are written out as characters. decipher takes the characters back to residues,
 * rebuilds the number and unmasks it; a line it cannot read is returned unchanged.
 */
#include "reference_cipher.h"

#include "digits_as_written.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace reference {

namespace {

// Stands in for the byte before the first one when the mask stream is chained.
constexpr int chainStart = 71;

std::vector<int> primesFrom5(int count)
{
    std::vector<int> primes;
    for (int c = 5; int(primes.size()) < count; ++c) {
        bool prime = true;
        for (int d = 2; d * d <= c; ++d)
            prime = prime && c % d != 0;
        if (prime)
            primes.push_back(c);
    }
    return primes;
}

int evenLast(int last)
{
    // Proton packs two residues into each unit and so needs an even last position.
    return last % 2 == 0 ? last : last + 1;
}

// A non-negative number in base 2^32, least significant limb first.
using Big = std::vector<std::uint32_t>;

void multiply(Big &a, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &limb : a) {
        // The largest product plus the largest carry still fits in 64 bits.
        const std::uint64_t v = std::uint64_t(limb) * factor + carry;
        limb = std::uint32_t(v);
        carry = v >> 32;
    }
    if (carry)
        a.push_back(std::uint32_t(carry));
}

void add(Big &a, const Big &b)
{
    // The extra limb takes the final carry. It often stays zero, so the functions below must
    // accept leading zero limbs.
    a.resize(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t v = std::uint64_t(a[i]) + (i < b.size() ? b[i] : 0) + carry;
        a[i] = std::uint32_t(v);
        carry = v >> 32;
    }
}

bool lessThan(const Big &a, const Big &b)
{
    for (std::size_t i = std::max(a.size(), b.size()); i-- > 0;) {
        // Limbs beyond the end count as 0, so numbers with different numbers of limbs compare by
        // value.
        const std::uint32_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y;
    }
    return false;
}

void subtract(Big &a, const Big &b) // a >= b
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::int64_t v = std::int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        // The conversion adds 2^32 to a negative v: 0 - 1 becomes 0xFFFFFFFF with a borrow of 1.
        a[i] = std::uint32_t(v);
        borrow = v < 0;
    }
}

std::uint32_t remainder(const Big &a, std::uint32_t m)
{
    std::uint64_t rest = 0;
    for (std::size_t i = a.size(); i-- > 0;)
        rest = ((rest << 32) | a[i]) % m;
    return std::uint32_t(rest);
}

// Residues of a block of bytes: blockDigits[1..length] the masked bytes.
void residuesOfBlock(State &s, const std::vector<int> &bytes, std::size_t from, int last)
{
    // residuesOf reads digits up to last - 1, so those beyond the block's bytes must be 0 and not
    // left from earlier use.
    for (int k = 0; k <= last; ++k)
        s.blockDigits[k] = 0;
    // Stream entries are larger than a byte; the remainder keeps the low eight bits of the result.
    // The first byte becomes the lowest digit of the number.
    for (int k = 1; k <= s.length; ++k)
        s.blockDigits[k] = (s.stream[k - 1] ^ bytes[from + k - 1]) % 256;
    residuesOf(s, 256, last);
}

// The block's bytes from the values readBack[2..last]; false when the three
// redundant residues disagree with the number the others hold. Values below
// zero have no arithmetic meaning: for them the routines as written decide.
bool bytesOf(State &s, int last, std::vector<int> &out, Remaindering remaindering)
{
    const bool belowZero = std::any_of(s.readBack.begin() + 2, s.readBack.begin() + last + 1,
                                       [](int v) { return v < 0; });
    std::vector<int> bytes;
    if (belowZero || remaindering == Remaindering::asWritten) {
        s.zeroChecks = 0;
        // last + 1 is passed because toMixedRadix computes digits only up to t - 1. reduce then
        // also reads readBack[last + 1], which the caller has to have set.
        buildProducts(s, last + 1);
        reduce(s, last + 1);
        toMixedRadix(s, last + 1);
        toDigits(s, 256, last);
        // All three top digits must be zero, which means the number lies below the product of
        // moduli[2..last-3].
        if (s.zeroChecks < 3)
            return false;
        for (int k = 2; k <= s.length + 1; ++k)
            bytes.push_back(s.digits[k]);
    } else {
        // x = sum of r_i * (P/m_i) * ((P/m_i)^-1 mod m_i), reduced below P.
        Big product{1};
        for (int i = 2; i <= last - 3; ++i)
            multiply(product, std::uint32_t(s.moduli[i]));
        Big x{0};
        // For moduli 5 and 7 with residues 3 and 2: 7 has inverse 3 mod 5, giving 7 * 4 = 28; 5
        // has inverse 3 mod 7, giving 5 * 6 = 30. The sum 58 less 35 is 23.
        for (int i = 2; i <= last - 3; ++i) {
            const int m = s.moduli[i];
            Big term{1};
            for (int j = 2; j <= last - 3; ++j)
                if (j != i)
                    multiply(term, std::uint32_t(s.moduli[j]));
            const int cofactor = int(remainder(term, std::uint32_t(m)));
            int inverse = 1;
            // Ends only because the moduli used here are distinct primes, so the cofactor always
            // has an inverse.
            while (cofactor * inverse % m != 1)
                ++inverse;
            multiply(term, std::uint32_t(s.readBack[i] % m * inverse % m));
            add(x, term);
        }
        // Each term is below the product, so there are fewer subtractions than terms.
        while (!lessThan(x, product))
            subtract(x, product);
        for (int i = last - 2; i <= last; ++i)
            if (int(remainder(x, std::uint32_t(s.moduli[i]))) != s.readBack[i] % s.moduli[i])
                return false;
        // Four bytes per limb, lowest first: byte 5 is bits 8 to 15 of limb 1.
        for (int k = 0; k < s.length; ++k)
            bytes.push_back(int(x[std::size_t(k / 4)] >> (8 * (k % 4)) & 0xFF));
    }
    for (int k = 0; k < s.length; ++k)
        out.push_back((bytes[std::size_t(k)] ^ s.stream[k]) % 256);
    return true;
}

QString unitsOf(const std::vector<int> &bytes)
{
    QString text;
    // High byte first. Zero units are dropped to remove the padding, so a U+0000 in the text is
    // lost too. An odd byte at the end is ignored.
    for (std::size_t p = 0; p + 1 < bytes.size(); p += 2)
        if (const int unit = bytes[p] * 256 + bytes[p + 1]; unit != 0)
            text += QChar(char16_t(unit));
    return text;
}

std::uint32_t seedOf(const quantum::Moment &now)
{
    const std::uint64_t msecs =
        std::uint64_t(now.days) * 86400000u + std::uint64_t(now.dayFraction * 86400000.0);
    // Folds the upper half into the lower so that both affect the 32-bit seed.
    return std::uint32_t(msecs ^ (msecs >> 32));
}

} // namespace

void keySchedule(State &s, const QString &password, const std::function<quantum::Moment()> &clock,
                 const std::function<int(int)> &random)
{
    // Characters after the 17th have no effect. The password must not be empty, since length is a
    // divisor further down.
    const int length = std::min<int>(int(password.size()), 17);
    std::vector<int> value;
    for (int i = 0; i < length; ++i) {
        const int b = password.at(i).unicode() % 256;
        // Values end up in 20..128: 5 becomes 25, 128 stays and 233 becomes 116.
        value.push_back(b < 20 ? b + 20 : b > 128 ? b / 2 : b);
    }

    // Factorial digits of N = sum value[i] * 256^i: digit[i] = (N div (i-1)!) mod i.
    std::vector<int> number(value.rbegin(), value.rend()); // most significant first
    std::vector<int> digit(65, 0);
    for (int i = 2; i <= 64; ++i) {
        int rest = 0;
        // Long division by i, leaving the quotient in number for the next round. N = 23 gives the
        // digits 1, 2, 3, for 1 * 1! + 2 * 2! + 3 * 3!.
        for (int &d : number) {
            const int w = rest * 256 + d;
            d = w / i;
            rest = w % i;
        }
        digit[i] = rest;
    }

    // The values 62..1 take the (digit+1)-th free slot of 1..62 in turn.
    std::vector<int> free;
    for (int slot = 1; slot <= 62; ++slot)
        free.push_back(slot);
    std::vector<int> valueAt(63, 0);
    for (int v = 62; v >= 1; --v) {
        // When v is placed, v slots are free and digit[v] is at most v - 1, so the index is in
        // range.
        valueAt[free[digit[v]]] = v;
        free.erase(free.begin() + digit[v]);
    }

    const std::vector<int> primes = primesFrom5(97); // moduli[i] = primes[i-1] before reordering
    s.moduli.fill(0);
    for (int i = 1; i <= 97; ++i)
        s.moduli[i] = primes[i - 1];
    // Puts the 62 primes from 11 to 317 in the order set by the password; positions 64 to 97 keep
    // their primes.
    for (int i = 2; i <= 63; ++i)
        s.moduli[i] = primes[valueAt[64 - i] + 1];
    // Not a modulus: the loops over the moduli start at 2.
    s.moduli[1] = digit[63];

    const double target = length * double(std::log10(256.0f));
    double sum = 0;
    int m = 1;
    // Adds moduli until their product can hold any block of length bytes, compared through
    // logarithms.
    while (sum < target)
        sum += double(std::log10(float(s.moduli[++m])));

    s.length = length;
    // The three further moduli carry the redundant residues that bytesOf checks.
    s.lastModulus = m + 3;
    s.stream.fill(0);
    // Modulo 256 an entry is the value less the one before it: 65 after 66 gives 65 + 16830 =
    // 16895, which leaves 255. The length is rounded up to whole repeats beyond lastModulus.
    for (int k = 0; k < (s.lastModulus / length + 1) * length; ++k)
        s.stream[k] = value[k % length] + 255 * (k == 0 ? chainStart : value[(k - 1) % length]);

    // The clock is read even when random is given, and random is then called once for each j in
    // rising order.
    std::mt19937 generator(seedOf(clock()));
    std::uniform_int_distribution<int> weight(0, 1452);
    s.noiseWeights.fill(0);
    s.noiseOffset = 71;
    for (int j = 0; j <= s.lastModulus; ++j) {
        s.noiseWeights[j] = random ? random(1452) : weight(generator);
        s.noiseOffset += s.noiseWeights[j];
    }
    s.noiseOffset %= 1453;
}

QString encipher(State &s, Mode mode, const QString &line)
{
    const int h = int(line.size());
    const int length = s.length;
    const bool photon = mode == Mode::Photon;
    // An empty line or one at the mode's limit comes back as it is, without an error.
    if (h == 0 || h >= (mode == Mode::Proton ? 600000 : photon ? 400000 : 300000))
        return line;
    std::vector<int> bytes;
    for (QChar c : line) {
        // Photon stores one byte per character, so a single character above 255 sends back the
        // whole line.
        if (photon && c.unicode() > 255)
            return line;
        if (!photon)
            bytes.push_back(c.unicode() / 256);
        bytes.push_back(c.unicode() % 256);
    }
    const int units = photon ? h : 2 * h;
    bytes.resize(bytes.size() + (h % length == 0 ? 0 : (photon ? 1 : 2) * (length - h % length)),
                 0);
    // With length 4 and two characters outside Photon, 4 bytes are padded to 8 and give 4 / 4 + 1
    // = 2 blocks; the second holds only zeros, which unitsOf drops.
    const int blocks = units / length + (h % length != 0 ? 1 : 0);

    QString out;
    if (mode == Mode::Proton) {
        const int last = evenLast(s.lastModulus);
        int radix = 2;
        for (int i = 2; i <= last; ++i)
            radix = std::max(radix, s.moduli[i]);
        for (int b = 0; b < blocks; ++b) {
            residuesOfBlock(s, bytes, std::size_t(b) * length, last);
            for (int x = 2; x <= last; x += 2) {
                // The positions from 2 to an even last are odd in number, so the final unit has no
                // partner and carries 0.
                const int low = x < last ? s.residues[x + 1] : 0;
                // 256 is added because decipher rejects a line with a unit below 256.
                out += QChar(char16_t(s.residues[x] * radix + low + s.stream[x - 2] % 256 + 256));
            }
        }
        return out;
    }
    for (int b = 0; b < blocks; ++b) {
        residuesOfBlock(s, bytes, std::size_t(b) * length, s.lastModulus);
        for (int j = 2; j <= s.lastModulus; ++j) {
            if (photon) {
                const int v = s.residues[j];
                for (int d : {v / 16, v % 16})
                    out += QChar(d < 10 ? char16_t('0' + d) : char16_t('A' + d - 10));
            } else {
                const int v = s.residues[j] + s.stream[j - 2] % 256;
                // Low digit first: 200 is written as digit 8, then digit 3.
                out += QChar(s.digit[v % 64]);
                out += QChar(s.digit[v / 64]);
            }
        }
    }
    return out;
}

QString encipherWithNoise(State &s, Mode mode, const QString &line, const quantum::Moment &now)
{
    const bool photon = mode == Mode::Photon;
    const int h = int(line.size());
    const int length = s.length;
    std::vector<int> bytes;
    for (QChar c : line) {
        if (!photon)
            bytes.push_back(c.unicode() / 256);
        bytes.push_back(c.unicode() % 256);
    }
    bytes.resize(bytes.size() + (h % length == 0 ? 0 : (photon ? 1 : 2) * (length - h % length)),
                 0);
    const int blocks = int(photon ? h : 2 * h) / length + (h % length != 0 ? 1 : 0);
    const qint64 days = now.days;
    QString out;
    for (int b = 0; b < blocks; ++b) {
        residuesOfBlock(s, bytes, std::size_t(b) * length, s.lastModulus);
        // byteSum, like residueSum below, lives in the State and is not reset here, so the same
        // line enciphered twice may differ.
        for (int k = 1; k <= length; ++k)
            s.byteSum += s.blockDigits[k] + (photon ? 1 : 0);
        const qint64 t = s.lastModulus + 1 + s.byteSum;
        for (int j = 2; j <= s.lastModulus; ++j) {
            // b is the modulus from here on and hides the block number of the outer loop.
            const qint64 a = s.residues[j], b = s.moduli[j];
            if (photon) {
                const qint64 xint = qint64(now.dayFraction * 10000000);
                const qint64 tk = (xint + 7 + 3 * a + 1453 + s.byteSum + days) % 71;
                const qint64 eda = xint % 11 + a + tk;
                qint64 ek = (b * j + 3 * j + a + b + a * b + eda + tk) % 5;
                qint64 c = (256 - a) / b;
                if (c == 0)
                    c = 1;
                // For a = 10 and b = 23, c is 246 / 23 = 10, so ek is at most 9 and v at most 217,
                // which fits two hexadecimal digits.
                if (ek >= c)
                    ek = a % 256 % c;
                const qint64 v = a + b * ek;
                for (qint64 d : {v / 16, v % 16})
                    out += QChar(d < 10 ? char16_t('0' + d) : char16_t('A' + d - 10));
            } else {
                const qint64 n = 2 * (j - 1), shift = s.stream[j - 2] % 256, w = s.noiseWeights[j];
                s.residueSum += a;
                const qint64 xint = qint64(now.dayFraction * 1000000);
                const qint64 r = (t * s.noiseOffset + 7 + w * a + s.residueSum) % 213;
                const qint64 eda = xint * 123 + days + t;
                qint64 ek = (b * r + w * r + a + b + n + a * b + eda + t) % 31;
                // Keeps v within two base-64 digits. For a = 10, shift = 200 and b = 211 there are
                // 3885 / 211 + 1 = 19 choices; ek = 25 becomes 6 and v is 10 + 1266 + 200 = 1476.
                const qint64 choices = (4095 - a - shift) / b + 1;
                if (ek >= choices)
                    ek %= choices;
                // The added multiple of b disappears when decipher's side takes the remainder by
                // the modulus.
                const qint64 v = a + b * ek + shift;
                out += QChar(s.digit[v % 64]);
                out += QChar(s.digit[v / 64]);
            }
        }
    }
    return out;
}

QString decipher(State &s, Mode mode, const QString &line, Remaindering remaindering)
{
    const int h = int(line.size());
    std::vector<int> bytes;
    if (mode == Mode::Proton) {
        const int last = evenLast(s.lastModulus);
        int radix = 2;
        for (int i = 2; i <= last; ++i)
            radix = std::max(radix, s.moduli[i]);
        // A block takes last / 2 units, so the length must be a multiple of that.
        if (h == 0 || (2 * h) % last != 0)
            return line;
        for (QChar c : line)
            if (c.unicode() < 256)
                return line;
        int at = 0;
        for (int b = 0; b < 2 * h / last; ++b) {
            int r = 0;
            for (int x = 2; x <= last; x += 2) {
                const int w = line.at(at++).unicode() - 256 - s.stream[x - 2] % 256;
                r = w % radix;
                s.readBack[x] = (w - r) / radix;
                s.readBack[x + 1] = r;
                // A unit smaller than its mask plus 256 makes w negative, and % keeps the sign. If
                // r is 0 all the same, the negative readBack value goes on to bytesOf.
                if (r < 0)
                    return line;
            }
            // r is now the low part of the block's final unit, where encipher writes 0.
            for (int k = 2; k <= last / 2; ++k)
                if (r >= s.moduli[k])
                    return line;
            if (!bytesOf(s, last, bytes, remaindering))
                return line;
        }
        return unitsOf(bytes);
    }

    const int blockLength = 2 * (s.lastModulus - 1);
    if (h == 0 || h % blockLength != 0)
        return line;
    auto value = [&](QChar c) {
        const char16_t u = c.unicode();
        if (mode == Mode::Photon)
            return u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
        // The bound on u comes first to keep the index within ASCII; a position of 64 or more
        // marks a character that is not a digit.
        return u < 128 && s.digitPosition[u] < 64 ? int(s.digitPosition[u]) : -1;
    };
    for (QChar c : line) {
        // ':' to '@' are digits 26..32 to a Photon reader: not foreign, never valid.
        const bool colonToAt = mode == Mode::Photon && c >= u':' && c <= u'@';
        // The whole line is checked before a block is decoded, so the loop below meets no other
        // characters.
        if (value(c) < 0 && !colonToAt)
            return line;
    }
    for (int at = 0, b = 0; b < h / blockLength; ++b) {
        for (int k = 2; k <= s.lastModulus; ++k, at += 2) {
            if (mode == Mode::Photon) {
                auto digitOf = [&](QChar c) {
                    // ':' counts as 26 and '@' as 32, so "1:" reads as 16 + 26 = 42.
                    return value(c) >= 0 ? value(c) : c.unicode() - ':' + 26;
                };
                s.readBack[k] = 16 * digitOf(line.at(at)) + digitOf(line.at(at + 1));
            } else {
                // May fall below zero when the digits are smaller than the mask; bytesOf then
                // takes the written-out route.
                s.readBack[k] =
                    value(line.at(at)) + 64 * value(line.at(at + 1)) - s.stream[k - 2] % 256;
            }
        }
        // The written-out route reduces one position more than the block fills, so it must not
        // find an old value there.
        s.readBack[s.lastModulus + 1] = 0;
        if (!bytesOf(s, s.lastModulus, bytes, remaindering))
            return line;
    }
    if (mode == Mode::Photon) {
        QString text;
        // Zero bytes are the padding of the last block.
        for (int byte : bytes)
            if (byte != 0)
                text += QChar(char16_t(byte));
        return text;
    }
    return unitsOf(bytes);
}

} // namespace reference
