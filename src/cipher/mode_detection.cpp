#include "cipher/mode_detection.h"

#include "cipher/ciphertext_form.h"
#include "cipher/wide_kernels.h"

namespace quantum {

void ModeEvidence::add(const QStringList &lines)
{
    const WideKernels *kernels = wideKernels();
    UnitCounts counts{m_above255, m_digitRange, m_hexDigits};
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
        m_all += h;
        m_digitLine |= h > 0 && counts.digitRange - inRange == h;
    }
    m_above255 = counts.above255;
    m_digitRange = counts.digitRange;
    m_hexDigits = counts.hexDigits;
}

std::optional<CipherMode> ModeEvidence::mode() const
{
    qint64 above255 = m_above255;
    const qint64 below256 = m_all - above255;
    // Such a line counts as two code units above 255 when there is none,
    // which rules Electron out (and makes "::" Proton).
    if (above255 == 0 && m_digitLine)
        above255 = 2;

    std::optional<CipherMode> mode;
    if (above255 == m_all)
        mode = CipherMode::Proton;
    if (below256 == m_all && above255 == 0)
        mode = CipherMode::Electron;
    if (m_hexDigits == m_all && m_hexDigits != 0)
        mode = CipherMode::Photon;
    return mode;
}

std::optional<CipherMode> detectCipherMode(const QStringList &lines)
{
    ModeEvidence evidence;
    evidence.add(lines);
    return evidence.mode();
}

} // namespace quantum
