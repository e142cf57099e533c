#include "cipher/mode_detection.h"

#include "cipher/ciphertext_form.h"
#include "cipher/wide_kernels.h"

namespace quantum {

std::optional<CipherMode> detectCipherMode(const QStringList &lines)
{
    const WideKernels *kernels = wideKernels();
    UnitCounts counts;
    bool digitLine = false; // a non-empty line of code units 48..70 only
    qint64 all = 0;
    for (const QString &whole : lines) {
        const QStringView line = withoutSurroundingBlanks(whole);
        const char16_t *units = reinterpret_cast<const char16_t *>(line.data());
        const qsizetype h = line.size();
        const qint64 inRange = counts.digitRange;
        if (kernels != nullptr)
            kernels->countUnits(units, h, counts);
        else
            for (qsizetype i = 0; i < h; ++i)
                counts.add(units[i]);
        all += h;
        digitLine |= h > 0 && counts.digitRange - inRange == h;
    }
    qint64 above255 = counts.above255;
    const qint64 hexDigits = counts.hexDigits;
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
