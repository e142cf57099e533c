/*
 * Turns fuzzer bytes into a password and lines, and drives the cipher's working state through
 * whole commands in a repeatable way. startUp comes first and gives the state a clock and random
 * source that depend only on the seed. Enciphering then takes prepareEncrypt followed by encipher,
 * while decrypt does its own key setup. All of them work on the one state passed in, so the order
 * of calls matters.
 */
#include "cipher_commands.h"

#include "fuzz_input.h"

#include "cipher/alphabets.h"
#include "cipher/digit_groups.h"
#include "cipher/electron.h"
#include "cipher/key_schedule.h"
#include "cipher/key_stream_start.h"
#include "cipher/photon.h"
#include "cipher/proton.h"
#include "cipher/working_state.h"

#include <algorithm>
#include <random>

namespace quantum::fuzz {

CipherInput cipherInputFromBytes(const std::uint8_t *data, std::size_t size)
{
    CipherInput input;
    input.lines = linesFromBytes(data, size);
    if (!input.lines.isEmpty())
        input.password = input.lines.takeFirst();
    // Short passwords are filled up to three characters from the same positions of "key": "a"
    // becomes "aey", and an empty one becomes "key".
    if (input.password.size() < 3)
        input.password += QStringView(u"key").mid(input.password.size());
    return input;
}

std::uint32_t seedOf(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

void startUp(WorkingState &s, std::uint32_t seed)
{
    // Building the alphabets costs more than copying them.
    static const WorkingState startUpState = [] {
        WorkingState s;
        asal(s);
        bak(s);
        foton(s);
        s.test = 71;
        s.gpsran = keyStreamStart;
        return s;
    }();
    // The whole state is overwritten, so nothing left by an earlier input can affect this one.
    s = startUpState;
    // The first value is 40000 to 59999 and the second at least 0 and below 1: seed 8388608 gives
    // 48608 and 0.5.
    const Moment now{40000 + qint64(seed % 20000), double(seed >> 8 & 0xFFFF) / 65536.0};
    s.clock = [now] { return now; };
    // Results run from 0 to upper inclusive, so upper must not be negative: -1 would make the
    // divisor zero.
    s.random = [generator = std::minstd_rand(seed + 1)](int upper) mutable {
        return int(generator() % std::uint32_t(upper + 1));
    };
}

void prepareEncrypt(WorkingState &s, const QString &password)
{
    s.zam = 71;
    s.test %= 1965;
    kural(s, password);
}

QStringList encipher(WorkingState &s, CipherMode mode, const QStringList &lines, bool quantum)
{
    switch (mode) {
    case CipherMode::Proton:
        return kuralu(s, lines);
    case CipherMode::Electron:
        return kurala(s, lines, quantum);
    case CipherMode::Photon:
        return kuralf(s, lines, quantum);
    }
    return lines;
}

// The length limits are exclusive: Proton takes 599,999 code units but not 600,000. Photon also
// needs every character to be at most U+00FF.
bool enciphers(CipherMode mode, QStringView line)
{
    switch (mode) {
    case CipherMode::Proton:
        return !line.isEmpty() && line.size() < 600000;
    case CipherMode::Electron:
        return !line.isEmpty() && line.size() < 300000;
    case CipherMode::Photon:
        break;
    }
    return !line.isEmpty() && line.size() < 400000 &&
           std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QStringList decrypt(WorkingState &s, CipherMode mode, const QString &password,
                    const QStringList &lines)
{
    s.test %= 2022;
    s.zam = 71;
    kural(s, password);
    // s.xy is read here only after kural has run on the password.
    hkon(s, s.xy + 1);
    switch (mode) {
    case CipherMode::Proton:
        return bozalu(s, lines);
    case CipherMode::Electron:
        return bozala(s, lines);
    case CipherMode::Photon:
        return bozalf(s, lines);
    }
    return lines;
}

reference::Mode referenceMode(CipherMode mode)
{
    switch (mode) {
    case CipherMode::Proton:
        return reference::Mode::Proton;
    case CipherMode::Electron:
        return reference::Mode::Electron;
    case CipherMode::Photon:
        break;
    }
    return reference::Mode::Photon;
}

} // namespace quantum::fuzz
