// Mode detection on arbitrary lines picks the mode that a plain reading of its rule
// picks: each line without the spaces, tabs and no-break spaces around it, three
// passes over every code unit, then the three decisions in order, a later one
// overriding an earlier.

#include "fuzz_input.h"

#include "cipher/mode_detection.h"

#include <optional>

namespace {

using namespace quantum;

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c.unicode() == 0xA0;
}

QStringList withoutBlanks(const QStringList &given)
{
    QStringList lines;
    for (const QString &line : given) {
        qsizetype first = 0;
        qsizetype end = line.size();
        while (first < end && isBlank(line[first]))
            ++first;
        while (end > first && isBlank(line[end - 1]))
            --end;
        lines.append(line.mid(first, end - first));
    }
    return lines;
}

std::optional<CipherMode> byThreePasses(const QStringList &given)
{
    const QStringList lines = withoutBlanks(given);
    qint64 g = 0; // code units above 255
    qint64 n = 0; // all code units
    qint64 s = 0; // code units below 256
    qint64 d = 0; // upper-case hexadecimal digits
    for (const QString &line : lines)
        for (QChar c : line) {
            if (c.unicode() > 255)
                ++g;
            ++n;
        }
    for (const QString &line : lines)
        for (QChar c : line)
            if (c.unicode() < 256)
                ++s;
    for (const QString &line : lines) {
        qint64 k = 0;
        const qint64 h = line.size();
        for (QChar c : line) {
            if (c.unicode() > 47 && c.unicode() < 71) {
                ++k;
                if (isUpperHexDigit(c))
                    ++d;
            }
            if (g == 0 && k == h)
                g = 2;
        }
    }

    std::optional<CipherMode> mode;
    if (g == n)
        mode = CipherMode::Proton;
    if (s == n && g == 0)
        mode = CipherMode::Electron;
    if (d == n && d != 0)
        mode = CipherMode::Photon;
    return mode;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = fuzz::linesFromBytes(data, size);
    fuzz::check(detectCipherMode(lines) == byThreePasses(lines),
                "the detected mode is the mode of the three passes");
    return 0;
}
