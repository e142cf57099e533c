// Enciphering then deciphering with the same password and mode gives every
// line back without its U+0000, with the "Quantum" noise and without. The first
// byte chooses: bit 0 sets "Quantum", the rest taken modulo 3 is the mode
// (Proton, Electron, Photon); the other bytes are a password and memo lines
// (cipherInputFromBytes), and all of them together fix the clock and random
// source of the noise. A line the mode enciphers has the ciphertext form of
// the mode and is the reference routines' ciphertext; a line it refuses stays
// as it is both ways.

#include "cipher_commands.h"
#include "fuzz_input.h"

#include "cipher/working_state.h"

#include <algorithm>

namespace {

using namespace quantum;

// Whether the ciphertext has the mode's form: its blocks, each of the mode's
// characters (Proton code units from 256 up and no surrogate, Electron Base64
// digits, Photon upper-case hexadecimal digits).
bool hasCiphertextForm(const WorkingState &s, CipherMode mode, QStringView plain,
                       QStringView cipher)
{
    const qsizetype h = plain.size();
    const qsizetype bytes = mode == CipherMode::Photon ? h : 2 * h;
    const qsizetype blocks = bytes / s.yk + (h % s.yk != 0 ? 1 : 0);
    const qsizetype blockLength = mode == CipherMode::Proton ? s.xy / 2 : 2 * (s.xy - 1);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool quantum = data[0] & 1;
    const auto mode = static_cast<CipherMode>((data[0] >> 1) % 3);
    const fuzz::CipherInput input = fuzz::cipherInputFromBytes(data + 1, size - 1);
    const QStringList &lines = input.lines;

    static WorkingState s;
    static WorkingState r;
    fuzz::startUp(s, fuzz::seedOf(data, size));
    fuzz::prepareEncrypt(s, input.password);
    // The reference starts from the same key material and noise values.
    r = s;
    const Moment now = r.clock();
    const QStringList cipher = fuzz::encipher(s, mode, lines, quantum);
    fuzz::check(cipher.size() == lines.size(), "enciphering keeps the line count");

    qint64 read = 0;
    qint64 written = 0;
    qint64 restored = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!fuzz::enciphers(mode, line)) {
            fuzz::check(cipher.at(i) == line, "a refused line stays as it is", line);
            if (mode != CipherMode::Electron)
                read += line.size();
            continue;
        }
        fuzz::check(hasCiphertextForm(s, mode, line, cipher.at(i)),
                    "a ciphertext has the form of its mode", line);
        const bool noise = quantum && mode != CipherMode::Proton;
        const QString expected =
            noise ? reference::encipherWithNoise(r, fuzz::referenceMode(mode), line, now)
                  : reference::encipher(r, fuzz::referenceMode(mode), line);
        fuzz::check(cipher.at(i) == expected, "enciphering gives what the reference gives", line);
        read += line.size();
        written += cipher.at(i).size();
        restored += fuzz::stored(line).size();
    }
    fuzz::check(s.karsayg == read, "karsayg counts the code units the mode reads");
    fuzz::check(s.karsayc == written, "karsayc counts the ciphertexts");

    const QStringList back = fuzz::decrypt(s, mode, input.password, cipher);
    fuzz::check(back.size() == lines.size(), "deciphering keeps the line count");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (fuzz::enciphers(mode, lines.at(i)))
            fuzz::check(back.at(i) == fuzz::stored(lines.at(i)),
                        "deciphering gives the line back without its U+0000", lines.at(i));
        else
            fuzz::check(back.at(i) == lines.at(i), "a refused line stays as it is both ways",
                        lines.at(i));
    }
    fuzz::check(s.karsayc == restored, "karsayc counts the restored lines");
    return 0;
}
