// Prints the cipher's speed: each mode and direction in the library, the
// routines as first written for comparison, the Encrypt and Dencrypt commands on
// the window for a 10 MB text, and the memory the program holds.
#include "reference_cipher.h"

#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/text_area.h"
#include "cipher/cipher_state.h"
#include "cipher/commands.h"

#include "process_memory.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
using Mode = quantum::CipherMode;

// Wall-clock seconds of the work.
double secondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor seconds of the work, the best of `runs` after one run that is not
// timed (it grows the heap to what the work needs): the machine is shared, and
// time spent waiting for the processor is not the cipher's.
double processorSecondsOf(const std::function<void()> &work, int runs = 9)
{
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    work();
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const double start = now();
        work();
        best = std::min(best, now() - start);
    }
    return best;
}

double megabytes(qint64 codeUnits)
{
    return 2.0 * double(codeUnits) / 1e6;
}

qint64 codeUnits(const QStringList &lines)
{
    qint64 n = 0;
    for (const QString &l : lines)
        n += l.size();
    return n;
}

// Lines of 40 to 120 code units: everyday text with some Latin-1, Cyrillic and
// emoji, or for Photon Latin-1 only.
QStringList sampleText(qint64 units, bool latin1Only, std::uint32_t seed = 7)
{
    std::mt19937 random(seed);
    const QString words =
        latin1Only
            ? QStringLiteral(
                  "the quick brown fox jumps over a lazy dog caf\u00E9 na\u00EFve \u00FF")
            : QString::fromUtf16(u"the quick brown fox jumps over a lazy dog "
                                 u"\u041F\u0440\u0438\u0432\u0435\u0442 caf\u00E9 \U0001F600 \t");
    QStringList lines;
    qint64 total = 0;
    while (total < units) {
        const int length = std::uniform_int_distribution<int>(40, 120)(random);
        QString line;
        while (line.size() < length)
            line += words.at(std::uniform_int_distribution<int>(0, int(words.size()) - 1)(random));
        if (line.back().isHighSurrogate())
            line.chop(1);
        total += line.size();
        lines << line;
    }
    return lines;
}

void libraryFigures()
{
    const qint64 units = 2 * 1024 * 1024; // 4 MB of UTF-16 per run
    std::printf("Library, %.1f MB of plaintext UTF-16 per run, MB/s of plaintext:\n",
                megabytes(units));
    std::printf("%-9s %-9s %-10s %10s %10s %10s %12s %9s\n", "mode", "password", "noise",
                "encipher", "decipher", "reference", "(sample MB)", "speed-up");
    for (Mode mode : {Mode::Proton, Mode::Electron, Mode::Photon}) {
        const char *name = mode == Mode::Proton     ? "Proton"
                           : mode == Mode::Electron ? "Electron"
                                                    : "Photon";
        const QStringList plain = sampleText(units, mode == Mode::Photon);
        for (const QString &password :
             {QStringLiteral("abc"), QStringLiteral("seventeen letters")}) {
            for (bool noise : {false, true}) {
                if (mode == Mode::Proton && noise)
                    continue;
                quantum::CipherState s;
                QStringList cipher;
                const double enc = processorSecondsOf(
                    [&] { cipher = quantum::encrypt(s, mode, password, plain, noise).lines; });
                QStringList back;
                const double dec = processorSecondsOf(
                    [&] { back = quantum::decrypt(s, password, cipher, mode).lines; });
                if (back != plain)
                    std::printf("  (round trip failed)\n");

                // The routines as first written on a sample of the same ciphertext.
                const QStringList sample = cipher.mid(0, 200);
                reference::State r;
                reference::keySchedule(r, password, s.clock);
                const double ref = processorSecondsOf(
                    [&] {
                        for (const QString &line : sample)
                            reference::decipher(r, mode, line, reference::Remaindering::asWritten);
                    },
                    3);
                const double sampleMb = megabytes(codeUnits(plain.mid(0, 200)));
                const double fast = megabytes(codeUnits(plain)) / dec;
                const double classic = sampleMb / ref;
                std::printf("%-9s %-9d %-10s %10.1f %10.1f %10.2f %12.3f %8.0fx\n", name,
                            int(password.size()),
                            mode == Mode::Proton ? "-"
                            : noise              ? "Quantum"
                                                 : "off",
                            megabytes(codeUnits(plain)) / enc, fast, classic, sampleMb,
                            fast / classic);
            }
        }
    }
}

void formFigures()
{
    std::printf("\n");

    const qint64 units = 5 * 1024 * 1024; // 10 MB of UTF-16
    for (const QString &password : {QStringLiteral("abc"), QStringLiteral("seventeen letters")}) {
        MainWindow form;
        form.show();
        const QStringList text = sampleText(units, false);
        form.textArea->setLines(text);
        QApplication::processEvents();
        form.passwordBox->setText(password);
        form.electronButton->setChecked(true);
        form.quantumBox->setChecked(true);
        const double enc = secondsOf([&] {
            form.encryptButton->click();
            QApplication::processEvents();
        });
        const qint64 cipherUnits = codeUnits(form.textArea->lines());
        const double dec = secondsOf([&] {
            form.decryptButton->click();
            QApplication::processEvents();
        });
        std::printf("Window, Electron with Quantum, %d-character password, %.1f MB memo "
                    "(%.1f MB enciphered): Encrypt %.2f s, Dencrypt %.2f s%s\n",
                    int(password.size()), megabytes(units), megabytes(cipherUnits), enc, dec,
                    form.textArea->lines() == text ? "" : " (round trip failed)");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("Program at rest (window shown, no text): %ld kB resident\n\n", [] {
        MainWindow form;
        form.show();
        QApplication::processEvents();
        return residentKilobytes();
    }());
    libraryFigures();
    formFigures();
    std::printf("Peak resident memory: %ld kB\n", peakKilobytes());
    return 0;
}
