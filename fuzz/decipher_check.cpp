#include "decipher_check.h"

#include "cipher_input.h"
#include "fuzz_input.h"
#include "reference_cipher.h"

#include "cipher/cipher_state.h"
#include "cipher/commands.h"
#include "cipher/key_schedule.h"
#include "cipher/line_ciphers.h"

#include <QStringView>

#include <algorithm>

namespace quantum::fuzz {

namespace {

// The reference routines take the digit-by-digit way, so only lines up to this
// length are compared with them; the other checks hold for every line.
constexpr qsizetype referenceLimit = 1024;

bool isBase64Digit(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/';
}

// Code units of a block of ciphertext.
qsizetype blockLength(CipherMode mode, int last)
{
    return mode == CipherMode::Proton ? last / 2 : 2 * (last - 1);
}

// Plaintext code units that a block holds at most.
double unitsPerBlock(CipherMode mode, int keyLength)
{
    return mode == CipherMode::Photon ? keyLength : keyLength / 2.0;
}

// The decoder's length test: a whole number of blocks.
bool lengthPasses(CipherMode mode, QStringView line, int last)
{
    return !line.isEmpty() && line.size() % blockLength(mode, last) == 0;
}

// The decoder's character test: Proton takes code units from 256 up, Electron
// the 64 Base64 digits, Photon '0' to 'F' (':' to '@' read as digits 26..32).
bool charactersPass(CipherMode mode, QStringView line)
{
    return std::all_of(line.begin(), line.end(), [mode](QChar c) {
        switch (mode) {
        case CipherMode::Proton:
            return c.unicode() >= 256;
        case CipherMode::Electron:
            return isBase64Digit(c);
        case CipherMode::Photon:
            break;
        }
        return c >= u'0' && c <= u'F';
    });
}

// The mode's ciphertext characters: as the character test, but for Photon
// "0".."9" and "A".."F" only.
bool hasCiphertextForm(CipherMode mode, QStringView line)
{
    return std::all_of(line.begin(), line.end(), [mode](QChar c) {
        switch (mode) {
        case CipherMode::Proton:
            return c.unicode() >= 256;
        case CipherMode::Electron:
            return isBase64Digit(c);
        case CipherMode::Photon:
            break;
        }
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    });
}

// Whether a mode enciphers the line: not empty, shorter than the mode's
// limit, and for Photon of code units up to U+00FF only.
bool enciphers(CipherMode mode, QStringView line)
{
    const qsizetype limit = mode == CipherMode::Proton     ? 600000
                            : mode == CipherMode::Electron ? 300000
                                                           : 400000;
    if (line.isEmpty() || line.size() >= limit)
        return false;
    return mode != CipherMode::Photon ||
           std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The residue positions of a block: the key's, made even for Proton.
int lastModulus(const Key &key, CipherMode mode)
{
    return mode == CipherMode::Proton ? key.lastModulus + key.lastModulus % 2 : key.lastModulus;
}

void checkKeySchedule(const Key &key, const reference::State &r)
{
    bool same = key.length == r.length && key.lastModulus == r.lastModulus;
    for (int i = 2; same && i <= r.lastModulus + 1; ++i)
        same = key.moduli[i] == r.moduli[i];
    for (int k = 0; same && k < r.lastModulus; ++k)
        same = key.stream[k] % 256 == r.stream[k] % 256;
    check(same, "the key schedule gives the moduli and key stream of the reference");
}

// Puts the damage into the lines: every two code units (p, v) of `damage` set
// the code unit at position p, counted over all lines as one text and taken
// modulo its length, to v.
void putDamage(QStringList &lines, QStringView damage)
{
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size();
    for (qsizetype e = 0; total > 0 && e + 1 < damage.size(); e += 2) {
        qsizetype at = damage[e].unicode() % total;
        qsizetype i = 0;
        while (at >= lines.at(i).size())
            at -= lines.at(i++).size();
        lines[i][at] = damage[e + 1];
    }
}

qsizetype differences(QStringView a, QStringView b)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

} // namespace

void checkDecipher(CipherMode mode, const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const bool encipherFirst = data[0] & 1;
    const bool quantum = data[0] & 2;
    CipherInput input = cipherInputFromBytes(data + 1, size - 1);
    CipherState s = startedState(seedOf(data, size));
    QStringList plain;
    QStringList cipher;
    if (encipherFirst) {
        const QString damage = input.lines.isEmpty() ? QString() : input.lines.takeFirst();
        plain = input.lines;
        const CipherOutcome enciphered = encrypt(s, mode, input.password, plain, quantum);
        for (qsizetype i = 0; i < plain.size(); ++i)
            check((enciphered.results[i] == LineResult::Enciphered) == enciphers(mode, plain[i]),
                  "a line is enciphered exactly when the mode takes it", plain[i]);
        cipher = enciphered.lines;
        input.lines = cipher;
        putDamage(input.lines, damage);
    }
    const Key key = scheduleKey(input.password, s);
    const CipherOutcome outcome = decipherInMode(key, mode, input.lines);
    const QStringList &result = outcome.lines;
    check(result.size() == input.lines.size(), "deciphering keeps the line count");

    reference::State r;
    reference::keySchedule(r, input.password, s.clock);
    checkKeySchedule(key, r);

    const int last = lastModulus(key, mode);
    qint64 read = 0;
    qint64 written = 0;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QString &line = input.lines.at(i);
        const QString &back = result.at(i);
        const bool lengthOk = lengthPasses(mode, line, last);
        if (!lengthOk || !charactersPass(mode, line))
            check(back == line, "a line failing the length or character test stays", line);
        const LineResult said = back != line                    ? LineResult::Deciphered
                                : line.isEmpty()                ? LineResult::Empty
                                : hasCiphertextForm(mode, line) ? LineResult::FailedCheck
                                                                : LineResult::NotCiphertext;
        check(outcome.results[i] == said, "each line's result says what happened to it", line);
        // A deciphered line is always shorter than its ciphertext, so a changed
        // line is one that was deciphered.
        if (back != line) {
            check(!back.contains(QChar(u'\0')), "a deciphered line holds no U+0000", line);
            const qsizetype blocks = line.size() / blockLength(mode, last);
            check(back.size() <= blocks * unitsPerBlock(mode, key.length),
                  "a deciphered line holds at most the bytes of its blocks", line);
            written += back.size();
        }
        bool known = false; // the plaintext the line must give
        if (encipherFirst) {
            const bool enciphered = enciphers(mode, plain.at(i));
            const QString expected = enciphered ? stored(plain.at(i)) : plain.at(i);
            const qsizetype damaged = differences(cipher.at(i), line);
            known = damaged == 0;
            if (known)
                check(back == expected, "a ciphertext deciphers to its line", plain.at(i));
            // Electron and Photon keep one residue in one character, and the
            // three redundant moduli detect any single changed residue: one
            // damaged character keeps the line, or gives the plaintext when
            // the residue stays as it was.
            if (damaged == 1 && enciphered && mode != CipherMode::Proton)
                check(back == line || back == expected,
                      "one damaged character keeps the line or gives its plaintext", line);
        }
        if (!known && line.size() <= referenceLimit)
            check(back == reference::decipher(r, mode, line),
                  "deciphering gives what the reference gives", line);
        if (mode != CipherMode::Electron || lengthOk)
            read += line.size();
    }
    check(outcome.unitsRead == read, "the count of units read follows the mode");
    check(outcome.unitsWritten == written, "the count of units written is of the deciphered lines");
}

} // namespace quantum::fuzz
