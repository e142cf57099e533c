// Throughput of the radix re-encodings and the memo packing on a 10 MB text,
// and of the hexadecimal encoding against coreutils' basenc on the same bytes, measured
// in the same run. Figures are MB of plain text (one byte per character) per
// second, the best of a few runs.

#include "encodings/hex_packing.h"
#include "encodings/radix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype textSize = 10'000'000;
constexpr int runs = 3;

// Lines of 1 to 2,000 characters U+0020..U+00FF, textSize characters in all.
QStringList latin1Text()
{
    // The fixed seed gives the same text on each start, so figures from separate runs describe the
    // same work.
    QRandomGenerator random(20240305);
    QStringList lines;
    qsizetype left = textSize;
    while (left > 0) {
        // The upper bound of bounded() is excluded, so a draw is 1 to 2,000. The cut to what is
        // left makes the total exactly textSize: with 300 left, a draw of 1,500 gives a last line
        // of 300. No line is ever empty.
        const qsizetype length = qMin<qsizetype>(random.bounded(1, 2001), left);
        QString line(length, Qt::Uninitialized);
        // Staying below 0x100 keeps each character one Latin-1 byte, which writeFile and the MB
        // figures rely on, and starting at 0x20 keeps line feeds out of the lines.
        for (QChar &c : line)
            c = QChar(char16_t(random.bounded(0x20, 0x100)));
        lines.append(line);
        left -= length;
    }
    return lines;
}

double bestSeconds(const std::function<void()> &run)
{
    // Higher than any real time, so the first run replaces it. The minimum is kept because other
    // load on the machine can only lengthen a run.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

double megabytesPerSecond(double seconds)
{
    // The divisor is the plain text even for rows that read hex, so both directions compare
    // directly: 20 ms is 500 MB/s either way.
    return textSize / 1e6 / seconds;
}

// Runs basenc on a file with its output discarded; the process start is
// included, which is well under a millisecond against the whole run.
double basencSeconds(const QStringList &arguments, const QString &file)
{
    return bestSeconds([&] {
        QProcess basenc;
        basenc.setStandardOutputFile(QProcess::nullDevice());
        basenc.start(QStringLiteral("basenc"), arguments + QStringList{file});
        // The wait has no time limit. It also returns false when basenc could not be started, so a
        // missing program ends the benchmark instead of giving a tiny time.
        if (!basenc.waitForFinished(-1) || basenc.exitCode() != 0)
            qFatal("basenc %s failed", qPrintable(arguments.join(' ')));
    });
}

bool writeFile(const QString &path, const QStringList &lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(lines.join('\n').toLatin1()) >= 0;
}

void row(const char *name, double seconds)
{
    std::printf("%-32s %9.1f ms %9.0f MB/s\n", name, seconds * 1e3, megabytesPerSecond(seconds));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList text = latin1Text();
    const QStringList triples = quantum::encodeTriples(text).lines;
    const QStringList hex = quantum::encodeHex(text).lines;
    const QStringList packed = quantum::packHexLines(hex).lines;
    const QStringList oneLine{text.join(QString())};
    const QStringList oneHexLine = quantum::encodeHex(oneLine).lines;
    // The conversions must undo each other before anything is timed, since the speed of a wrong
    // result would mean nothing.
    if (quantum::decodeTriples(triples).lines != text || quantum::decodeHex(hex).lines != text ||
        quantum::unpackSymbolLines(packed).lines != hex)
        qFatal("a round trip failed");

    std::printf("%lld lines, %lld characters (%.0f MB of plain text)\n\n",
                static_cast<long long>(text.size()), static_cast<long long>(textSize),
                textSize / 1e6);
    std::printf("%-32s %12s %14s\n", "conversion", "best time", "throughput");
    row("encode triples", bestSeconds([&] { quantum::encodeTriples(text); }));
    row("decode triples", bestSeconds([&] { quantum::decodeTriples(triples); }));
    const double encode = bestSeconds([&] { quantum::encodeHex(text); });
    row("encode hex", encode);
    const double decode = bestSeconds([&] { quantum::decodeHex(hex); });
    row("decode hex", decode);
    row("pack hex", bestSeconds([&] { quantum::packHexLines(hex); }));
    row("unpack symbols", bestSeconds([&] { quantum::unpackSymbolLines(packed); }));
    row("encode hex, one 10 MB line", bestSeconds([&] { quantum::encodeHex(oneLine); }));
    row("decode hex, one 20 MB line", bestSeconds([&] { quantum::decodeHex(oneHexLine); }));

    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("plain.txt"));
    const QString hexFile = dir.filePath(QStringLiteral("hex.txt"));
    // The checks run left to right, so nothing is written unless the folder exists. The line feeds
    // between lines add about one byte in a thousand to the plain file, too little to affect the
    // comparison.
    if (!dir.isValid() || !writeFile(plainFile, text) || !writeFile(hexFile, hex))
        qFatal("cannot write the temporary files");
    const double basencEncode = basencSeconds({"--base16", "-w0"}, plainFile);
    row("basenc --base16 -w0", basencEncode);
    const double basencDecode = basencSeconds({"-d", "--base16"}, hexFile);
    row("basenc -d --base16", basencDecode);

    // Both times are for the same text, so basenc's time over ours is our speed relative to
    // basenc: 20 ms against 40 ms prints 0.50.
    std::printf("\nencode hex / basenc --base16:    %.2f (target at least 0.5)\n",
                basencEncode / encode);
    std::printf("decode hex / basenc -d --base16: %.2f (target at least 0.5)\n",
                basencDecode / decode);
    // The targets are only printed; a missed one does not change the exit code.
    return 0;
}
