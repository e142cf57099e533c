/*
 * Sums code unit counts over every line added, then guesses the mode from the totals alone, so a
 * text may come in any number of pieces. detectCipherMode is the one-piece case of the same path.
 */
#include "cipher/mode_detection.h"

#include "cipher/ciphertext_form.h"
#include "cipher/wide_kernels.h"

namespace quantum {

void ModeEvidence::add(const QStringList &lines)
{
    if (const WideKernels *kernels = wideKernels()) {
        kernels->countLines(lines.constData(), lines.size(), m_counts);
        return;
    }
    for (const QString &whole : lines) {
        const QStringView line = withoutSurroundingBlanks(whole);
        const qint64 inRange = m_counts.digitRange;
        for (const QChar c : line)
            m_counts.add(c.unicode());
        m_counts.all += line.size();
        // Once set it stays set: a line qualifies when the count of digit-range units grew by its
        // whole length.
        m_counts.digitLine |= !line.isEmpty() && m_counts.digitRange - inRange == line.size();
    }
}

std::optional<CipherMode> ModeEvidence::mode() const
{
    const qint64 all = m_counts.all;
    qint64 above255 = m_counts.above255;
    const qint64 below256 = all - above255;
    // Such a line counts as two code units above 255 when there is none,
    // which rules Electron out (and makes "::" Proton).
    if (above255 == 0 && m_counts.digitLine)
        above255 = 2;

    std::optional<CipherMode> mode;
    if (above255 == all)
        mode = CipherMode::Proton;
    if (below256 == all && above255 == 0)
        mode = CipherMode::Electron;
    // Tested last so that it overrides: "1F" is a digit line, so above255 becomes 2 and Proton is
    // chosen first, then Photon replaces it.
    if (m_counts.hexDigits == all && m_counts.hexDigits != 0)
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
