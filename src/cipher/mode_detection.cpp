#include "cipher/mode_detection.h"

#include "cipher/working_state.h"

#include <array>

namespace quantum {

std::optional<CipherMode> format(const WorkingState &s, const QStringList &lines)
{
    // Which of the code units 48..70 are upper-case hexadecimal digits: their
    // value in the display alphabet is below 16 (':' to '@' give 26..32).
    std::array<bool, 71> hexDigit{};
    for (char16_t c = 48; c < 71; ++c)
        hexDigit[c] = (c > 0x40 ? s.gorme[c] + 10 : s.gorme[c] - 52) < 16;

    qint64 g = 0;           // code units above 255
    qint64 n = 0;           // all code units
    qint64 d = 0;           // upper-case hexadecimal digits
    bool digitLine = false; // a non-empty line of code units 48..70 only
    for (const QString &line : lines) {
        const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());
        const qsizetype h = line.size();
        qsizetype k = 0; // code units 48..70
        for (qsizetype i = 0; i < h; ++i) {
            const char16_t c = units[i];
            g += c > 255;
            if (c > 47 && c < 71) {
                ++k;
                d += hexDigit[c];
            }
        }
        n += h;
        digitLine |= h > 0 && k == h;
    }
    const qint64 below256 = n - g;
    // Such a line counts as two code units above 255 when there is none,
    // which rules Electron out (and makes "::" Proton).
    if (g == 0 && digitLine)
        g = 2;

    std::optional<CipherMode> mode;
    if (g == n)
        mode = CipherMode::Proton;
    if (below256 == n && g == 0)
        mode = CipherMode::Electron;
    if (d == n && d != 0)
        mode = CipherMode::Photon;
    return mode;
}

} // namespace quantum
