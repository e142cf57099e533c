#include "cipher/mode_detection.h"

#include "cipher/working_state.h"

namespace quantum {

std::optional<CipherMode> format(const WorkingState &s, const QStringList &lines)
{
    qint64 g = 0; // code units above 255
    qint64 n = 0; // all code units
    qint64 d = 0; // upper-case hexadecimal digits
    for (const QString &line : lines)
        for (QChar c : line) {
            g += c.unicode() > 255;
            ++n;
        }
    const qint64 s8 = n - g; // code units below 256

    for (const QString &line : lines) {
        const qsizetype h = line.size();
        qsizetype k = 0;
        for (QChar qc : line) {
            const char16_t c = qc.unicode();
            if (c > 47 && c < 71) {
                ++k;
                const int value = c > 0x40 ? s.gorme[c] + 10 : s.gorme[c] - 52;
                if (value < 16)
                    ++d;
                // A whole line of 48..70 rules Electron out.
                if (g == 0 && k == h)
                    g = 2;
            }
        }
    }

    std::optional<CipherMode> mode;
    if (g == n)
        mode = CipherMode::Proton;
    if (s8 == n && g == 0)
        mode = CipherMode::Electron;
    if (d == n && d != 0)
        mode = CipherMode::Photon;
    return mode;
}

} // namespace quantum
