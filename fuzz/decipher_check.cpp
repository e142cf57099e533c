#include "decipher_check.h"

#include "cipher_commands.h"
#include "fuzz_input.h"

#include "cipher/working_state.h"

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

// Code units in a block of ciphertext and plaintext code units that a block holds at most.
qsizetype blockLength(CipherMode mode, int xy)
{
    return mode == CipherMode::Proton ? xy / 2 : 2 * (xy - 1);
}

double unitsPerBlock(CipherMode mode, int yk)
{
    return mode == CipherMode::Photon ? yk : yk / 2.0;
}

// The decoder's length test: a whole number of blocks.
bool lengthPasses(CipherMode mode, QStringView line, int xy)
{
    return !line.isEmpty() && line.size() % blockLength(mode, xy) == 0;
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

void checkKeySchedule(const WorkingState &s, const WorkingState &r, CipherMode mode)
{
    const int xy = mode == CipherMode::Proton ? r.xy + r.xy % 2 : r.xy;
    bool same = s.yk == r.yk && s.xy == xy;
    for (int i = 2; same && i <= r.xy + 1; ++i)
        same = s.an[i] == r.an[i];
    for (int k = 0; same && k < r.xy; ++k)
        same = s.mask[k] % 256 == r.mask[k] % 256;
    check(same, "kural gives the moduli and masks of the reference");
}

} // namespace

void checkDecipher(CipherMode mode, const std::uint8_t *data, std::size_t size)
{
    const CipherInput input = cipherInputFromBytes(data, size);
    static WorkingState s;
    static WorkingState r;
    startUp(s);
    const QStringList result = decrypt(s, mode, input.password, input.lines);
    check(result.size() == input.lines.size(), "deciphering keeps the line count");

    startUp(r);
    reference::keySchedule(r, input.password);
    checkKeySchedule(s, r, mode);

    const int xy = s.xy;
    qint64 read = 0;
    qint64 written = 0;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QString &line = input.lines.at(i);
        const QString &back = result.at(i);
        const bool lengthOk = lengthPasses(mode, line, xy);
        if (!lengthOk || !charactersPass(mode, line))
            check(back == line, "a line failing the length or character test stays", line);
        // A deciphered line is always shorter than its ciphertext, so a changed
        // line is one that was deciphered.
        if (back != line) {
            check(!back.contains(QChar(u'\0')), "a deciphered line holds no U+0000", line);
            const qsizetype blocks = line.size() / blockLength(mode, xy);
            check(back.size() <= blocks * unitsPerBlock(mode, s.yk),
                  "a deciphered line holds at most the bytes of its blocks", line);
            written += back.size();
        }
        if (line.size() <= referenceLimit)
            check(back == reference::decipher(r, referenceMode(mode), line),
                  "deciphering gives what the reference gives", line);
        if (mode != CipherMode::Electron || lengthOk)
            read += line.size();
    }
    check(s.karsayg == read, "karsayg counts the code units the mode reads");
    check(s.karsayc == written, "karsayc counts the deciphered lines");
}

} // namespace quantum::fuzz
