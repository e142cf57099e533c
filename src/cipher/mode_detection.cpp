#include "cipher/mode_detection.h"

#include "cipher/alphabets.h"

#include <array>

namespace quantum {

namespace {

bool isHexDigit(char16_t c)
{
    return c >= u'0' && c <= u'F' && hexDigitValue(c) < 16;
}

} // namespace

std::optional<CipherMode> detectCipherMode(const QStringList &lines)
{
    std::array<bool, 71> hexDigit{};
    for (char16_t c = 48; c < 71; ++c)
        hexDigit[c] = isHexDigit(c);

    qint64 above255 = 0;
    qint64 all = 0;
    qint64 hexDigits = 0;
    bool digitLine = false; // a non-empty line of code units 48..70 only
    for (const QString &line : lines) {
        const char16_t *units = reinterpret_cast<const char16_t *>(line.constData());
        const qsizetype h = line.size();
        qsizetype k = 0; // code units 48..70
        for (qsizetype i = 0; i < h; ++i) {
            const char16_t c = units[i];
            above255 += c > 255;
            if (c > 47 && c < 71) {
                ++k;
                hexDigits += hexDigit[c];
            }
        }
        all += h;
        digitLine |= h > 0 && k == h;
    }
    const qint64 below256 = all - above255;
    // Such a line counts as two code units above 255 when there is none,
    // which rules Electron out (and makes "::" Proton).
    if (above255 == 0 && digitLine)
        above255 = 2;

    std::optional<CipherMode> mode;
    if (above255 == all)
        mode = CipherMode::Proton;
    if (below256 == all && above255 == 0)
        mode = CipherMode::Electron;
    if (hexDigits == all && hexDigits != 0)
        mode = CipherMode::Photon;
    return mode;
}

} // namespace quantum
