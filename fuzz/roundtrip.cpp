// Enciphering then deciphering with the same password and mode gives every
// line back without its U+0000, with the "Quantum" noise and without. The first
// byte chooses: bit 0 sets "Quantum", the rest taken modulo 3 is the mode
// (Proton, Electron, Photon); the other bytes are a password and memo lines
// (cipherInputFromBytes), and all of them together fix the clock and random
// source of the noise. A line the mode enciphers has the ciphertext form of
// the mode and is the reference routines' ciphertext; a line it refuses stays
// as it is both ways. On two threads both ways give what one pass gives.

#include "cipher_input.h"
#include "fuzz_input.h"
#include "reference_cipher.h"

#include "cipher/cipher_state.h"
#include "cipher/commands.h"
#include "cipher/key_schedule.h"

#include <algorithm>

namespace {

using namespace quantum;

// Whether the ciphertext has the mode's form: its blocks, each of the mode's
// characters (Proton code units from 256 up and no surrogate, Electron Base64
// digits, Photon upper-case hexadecimal digits).
bool hasCiphertextForm(const Key &key, CipherMode mode, QStringView plain, QStringView cipher)
{
    const qsizetype h = plain.size();
    const qsizetype bytes = mode == CipherMode::Photon ? h : 2 * h;
    const qsizetype blocks = bytes / key.length + (h % key.length != 0 ? 1 : 0);
    const int last = key.lastModulus;
    const qsizetype blockLength =
        mode == CipherMode::Proton ? (last + last % 2) / 2 : 2 * (last - 1);
    if (cipher.size() != blocks * blockLength)
        return false;
    return std::all_of(cipher.begin(), cipher.end(), [mode](QChar c) {
        switch (mode) {
        case CipherMode::Proton:
            return c.unicode() >= 256 && !c.isSurrogate();
        case CipherMode::Electron:
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                   (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool quantum = data[0] & 1;
    const auto mode = static_cast<CipherMode>((data[0] >> 1) % 3);
    const fuzz::CipherInput input = fuzz::cipherInputFromBytes(data + 1, size - 1);
    const QStringList &lines = input.lines;

    CipherState s = fuzz::startedState(fuzz::seedOf(data, size));
    CipherState threaded = s;
    // The reference draws the same noise weights from a copy of the clock and
    // random source; the sums at start-up are below what the commands reduce
    // them by.
    CipherState keyed = fuzz::startedState();
    const Key key = scheduleKey(input.password, keyed);
    reference::State r;
    const CipherState copy = s;
    reference::keySchedule(r, input.password, copy.clock, copy.random);
    r.byteSum = s.byteSum;
    r.residueSum = s.residueSum;
    const Moment now = s.clock();

    const CipherOutcome enciphered = encrypt(s, mode, input.password, lines, quantum);
    const QStringList &cipher = enciphered.lines;
    fuzz::check(cipher.size() == lines.size(), "enciphering keeps the line count");

    qint64 read = 0;
    qint64 written = 0;
    qint64 restored = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!enciphers(mode, line)) {
            fuzz::check(cipher.at(i) == line, "a refused line stays as it is", line);
            fuzz::check(enciphered.results[i] != LineResult::Enciphered,
                        "a refused line is not called enciphered", line);
            if (mode != CipherMode::Electron)
                read += line.size();
            continue;
        }
        fuzz::check(enciphered.results[i] == LineResult::Enciphered,
                    "an enciphered line is called enciphered", line);
        fuzz::check(hasCiphertextForm(key, mode, line, cipher.at(i)),
                    "a ciphertext has the form of its mode", line);
        const bool noise = quantum && mode != CipherMode::Proton;
        const QString expected = noise ? reference::encipherWithNoise(r, mode, line, now)
                                       : reference::encipher(r, mode, line);
        fuzz::check(cipher.at(i) == expected, "enciphering gives what the reference gives", line);
        read += line.size();
        written += cipher.at(i).size();
        restored += fuzz::stored(line).size();
    }
    fuzz::check(enciphered.unitsRead == read, "the count of units read follows the mode");
    fuzz::check(enciphered.unitsWritten == written,
                "the count of units written is of the ciphertexts");

    // On two threads, in pieces of a few code units each, both ways give what
    // one pass gives, and leave the same sums.
    RunOptions twoThreads;
    twoThreads.threads = 2;
    twoThreads.unitsPerPiece = 8;
    const CipherOutcome inPieces =
        encrypt(threaded, mode, input.password, lines, quantum, twoThreads);
    fuzz::check(inPieces.lines == cipher && inPieces.results == enciphered.results &&
                    inPieces.unitsRead == enciphered.unitsRead &&
                    inPieces.unitsWritten == enciphered.unitsWritten,
                "two threads encipher as one pass");
    fuzz::check(threaded.byteSum == s.byteSum && threaded.residueSum == s.residueSum,
                "two threads carry the sums as one pass");
    const CipherOutcome backInPieces = decrypt(threaded, input.password, cipher, mode, twoThreads);

    const CipherOutcome deciphered = decrypt(s, input.password, cipher, mode);
    fuzz::check(backInPieces.lines == deciphered.lines &&
                    backInPieces.results == deciphered.results &&
                    backInPieces.unitsRead == deciphered.unitsRead &&
                    backInPieces.unitsWritten == deciphered.unitsWritten,
                "two threads decipher as one pass");
    const QStringList &back = deciphered.lines;
    fuzz::check(back.size() == lines.size(), "deciphering keeps the line count");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (enciphers(mode, lines.at(i)))
            fuzz::check(back.at(i) == fuzz::stored(lines.at(i)),
                        "deciphering gives the line back without its U+0000", lines.at(i));
        else
            fuzz::check(back.at(i) == lines.at(i), "a refused line stays as it is both ways",
                        lines.at(i));
    }
    fuzz::check(deciphered.unitsWritten == restored,
                "the count of units written is of the restored lines");
    return 0;
}
