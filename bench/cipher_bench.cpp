// Prints the cipher's speed with the instruction set in use (QUANTUM_INSTRUCTIONS):
// each mode and direction in the library beside the routines as first written,
// on 1 and 2 threads,
// gpg and openssl on the same bytes, the first command in a fresh process, the
// Encrypt and Dencrypt commands on the window for a 10 MB text, and the memory
// the program holds.
//
//     cipher_bench                       all figures
//     cipher_bench --first-command M P N one Encrypt and Dencrypt in this fresh
//                                        process (mode 0-2, password, noise 0/1)
//     cipher_bench --threads             the figures on 1 and 2 threads only
#include "reference_cipher.h"

#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/text_area.h"
#include "cipher/cipher_state.h"
#include "cipher/commands.h"
#include "cipher/instructions.h"
#include "process/heap_pages.h"
#include "text/line_arena.h"

#include "core_turns.h"
#include "process_memory.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using Mode = quantum::CipherMode;

constexpr qint64 sampleUnits = 2 * 1024 * 1024; // 4.2 MB of UTF-16 per run

double wallSeconds()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Wall-clock seconds of the work.
double secondsOf(const std::function<void()> &work)
{
    const double start = wallSeconds();
    work();
    return wallSeconds() - start;
}

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The work gives back the lines it replaced or made, freed only once its time
// is taken: the program keeps a command's result, and frees the texts its undo
// history lets go of away from the command.
using LinesWork = std::function<QStringList()>;

// The best of `runs` times of the work by `clock`, after one run that is not
// timed (it grows the heap to what the work needs); with coreTurns, the runs
// take turns on the cores.
double bestSecondsOf(double (*clock)(), const LinesWork &work, int runs, bool coreTurns)
{
    work();
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const std::optional<CoreTurn> turn =
            coreTurns ? std::optional<CoreTurn>(std::in_place, run) : std::nullopt;
        const double start = clock();
        const QStringList freedAfter = work();
        best = std::min(best, clock() - start);
    }
    return best;
}

// Processor seconds of the calling thread, its runs taking turns on the
// cores: the machine is shared, and time spent waiting for the processor is
// not the cipher's.
double processorSecondsOf(const LinesWork &work, int runs = 9)
{
    return bestSecondsOf(threadSeconds, work, runs, true);
}

// Wall-clock seconds: for the work on several threads, whose processor time is spread.
double wallSecondsOf(const LinesWork &work, int runs = 9)
{
    return bestSecondsOf(wallSeconds, work, runs, false);
}

// The figures per processor second are of the calling thread alone.
quantum::RunOptions oneThread()
{
    quantum::RunOptions options;
    options.threads = 1;
    return options;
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

// Lines as long as the given ones, every code unit written, stored as a
// command stores them: what storing its result costs before any work on it.
QStringList linesLike(const QStringList &lines)
{
    quantum::LineArena arena;
    QStringList made;
    made.reserve(lines.size());
    for (const QString &line : lines) {
        std::memset(static_cast<void *>(arena.start(line.size())), 'A',
                    2 * std::size_t(line.size()));
        made << arena.finish(line.size());
    }
    return made;
}

const char *nameOf(Mode mode)
{
    return mode == Mode::Proton ? "Proton" : mode == Mode::Electron ? "Electron" : "Photon";
}

struct Row {
    Mode mode;
    QString password;
    bool noise;
};

std::vector<Row> rows()
{
    std::vector<Row> all;
    for (Mode mode : {Mode::Proton, Mode::Electron, Mode::Photon})
        for (const QString &password : {QStringLiteral("abc"), QStringLiteral("seventeen letters")})
            for (bool noise : {false, true})
                if (mode != Mode::Proton || !noise)
                    all.push_back({mode, password, noise});
    return all;
}

// Processor seconds (user and system) of a program run to its end, or none
// when it cannot be started or fails.
std::optional<double> programSeconds(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The best of four runs, taking turns on the cores.
std::optional<double> bestProgramSeconds(const std::vector<std::string> &arguments)
{
    std::optional<double> best;
    for (int run = 0; run < 4; ++run) {
        const CoreTurn turn(run);
        const auto seconds = programSeconds(arguments);
        if (!seconds)
            return std::nullopt;
        best = std::min(best.value_or(1e30), *seconds);
    }
    return best;
}

struct Speeds {
    std::optional<double> encipher, decipher; // MB/s of processor time
};

// gpg --symmetric --armor and openssl enc -aes-256-ctr -a -pbkdf2, each way,
// on the same bytes as the cipher: the UTF-16 of the sample text.
std::pair<Speeds, Speeds> otherPrograms(const QStringList &text)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.bin");
    const QString passphrase = dir.filePath("passphrase");
    QFile file(plain);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return {};
    for (const QString &line : text)
        file.write(reinterpret_cast<const char *>(line.constData()), 2 * line.size());
    file.close();
    QFile pass(passphrase);
    if (!pass.open(QIODevice::WriteOnly))
        return {};
    pass.write("seventeen letters\n");
    pass.close();
    const double mb = megabytes(codeUnits(text));
    auto rate = [mb](std::optional<double> s) -> std::optional<double> {
        return s ? std::optional(mb / *s) : std::nullopt;
    };
    const std::string home = dir.filePath("gnupg").toStdString();
    QDir().mkpath(QString::fromStdString(home));
    QFile::setPermissions(QString::fromStdString(home),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string in = plain.toStdString(), pw = passphrase.toStdString();
    const std::string armored = dir.filePath("plain.asc").toStdString();
    const std::string back = dir.filePath("back.bin").toStdString();
    const std::string b64 = dir.filePath("plain.b64").toStdString();
    const std::vector<std::string> gpg{
        "gpg",     "--homedir",       home,       "--batch",           "--yes",
        "--quiet", "--pinentry-mode", "loopback", "--passphrase-file", pw};
    auto with = [](std::vector<std::string> a, const std::vector<std::string> &more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    Speeds gpgSpeeds{
        rate(bestProgramSeconds(with(gpg, {"--symmetric", "--armor", "-o", armored, in}))),
        rate(bestProgramSeconds(with(gpg, {"-o", back, "--decrypt", armored})))};
    programSeconds({"gpgconf", "--homedir", home, "--kill", "gpg-agent"});
    const std::vector<std::string> openssl{"openssl", "enc",   "-aes-256-ctr", "-a",
                                           "-pbkdf2", "-pass", "file:" + pw};
    Speeds opensslSpeeds{rate(bestProgramSeconds(with(openssl, {"-in", in, "-out", b64}))),
                         rate(bestProgramSeconds(with(openssl, {"-d", "-in", b64, "-out", back})))};
    return {gpgSpeeds, opensslSpeeds};
}

// One Encrypt and one Dencrypt of the sample text in a process that has done
// nothing else: MB/s of processor time for the pair.
int firstCommand(Mode mode, const QString &password, bool noise)
{
    const QStringList plain = sampleText(sampleUnits, mode == Mode::Photon);
    quantum::CipherState s;
    QStringList back;
    const double start = threadSeconds();
    const QStringList cipher = quantum::encrypt(s, mode, password, plain, noise, oneThread()).lines;
    back = quantum::decrypt(s, password, cipher, mode, oneThread()).lines;
    const double seconds = threadSeconds() - start;
    std::printf("%.3f\n", back == plain ? megabytes(codeUnits(plain)) / seconds : 0.0);
    return 0;
}

// Most of a first command's extra time is the faults of the pages its text
// takes for the first time.
std::optional<double> firstCommandInOneFreshProcess(const QString &program, const Row &row)
{
    QProcess child;
    child.start(program, {"--first-command", QString::number(int(row.mode)), row.password,
                          row.noise ? "1" : "0"});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const double rate = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok && rate > 0 ? std::optional(rate) : std::nullopt;
}

// The median of five fresh processes on each core, the better core's: the
// time of a page's first fault on this kind of machine varies several times
// over from one process to the next, and the warm figures are the better
// core's too.
std::optional<double> firstCommandInFreshProcess(const QString &program, const Row &row)
{
    std::optional<double> best;
    for (int core = 0; core < CoreTurn::cores(); ++core) {
        const CoreTurn turn(core);
        std::vector<double> rates;
        for (int run = 0; run < 5; ++run) {
            const std::optional<double> rate = firstCommandInOneFreshProcess(program, row);
            if (!rate)
                return std::nullopt;
            rates.push_back(*rate);
        }
        std::nth_element(rates.begin(), rates.begin() + 2, rates.end());
        best = std::max(best.value_or(0.0), rates[2]);
    }
    return best;
}

QString ratio(double value, std::optional<double> other)
{
    return other ? QString::number(value / *other, 'f', 2) : QStringLiteral("-");
}

void libraryFigures(const QString &program)
{
    const QStringList unicodeText = sampleText(sampleUnits, false);
    const QStringList latin1Text = sampleText(sampleUnits, true);
    const auto [gpg, openssl] = otherPrograms(unicodeText);
    auto show = [](const char *name, std::optional<double> s) {
        return s ? QString::asprintf("%s %.1f", name, *s) : QString("%1 not run").arg(name);
    };
    std::printf("Other programs on the same %.1f MB of UTF-16 bytes, MB/s of processor time:\n"
                "  gpg --symmetric --armor: %s, gpg --decrypt: %s\n"
                "  openssl enc -aes-256-ctr -a -pbkdf2: %s, with -d: %s\n\n",
                megabytes(codeUnits(unicodeText)), qPrintable(show("encrypt", gpg.encipher)),
                qPrintable(show("decrypt", gpg.decipher)),
                qPrintable(show("encrypt", openssl.encipher)),
                qPrintable(show("decrypt", openssl.decipher)));

    std::printf("The library with %s, MB/s of plaintext UTF-16 per processor second (Encrypt "
                "and Dencrypt, best of 9 warm runs taking turns on the cores);\n"
                "x first: times the routines as first written; / gpg, / openssl: ratios to "
                "them (best of 4 runs, in turns); fresh: the\n"
                "first Encrypt and Dencrypt in a new process started as the program starts, "
                "median of 5 processes on each core,\n"
                "the better core's; warm/f the ratio of the warm pair to it.\n",
                quantum::nameOf(quantum::instructionSet()));
    std::printf("%-9s %4s %-7s | %8s %8s | %8s %8s | %6s %6s | %6s %6s | %6s %6s\n", "mode", "pass",
                "noise", "encipher", "decipher", "x first", "x first", "/ gpg", "/ gpg", "/ ossl",
                "/ ossl", "fresh", "warm/f");
    struct OutputOnly {
        Row row;
        double ciphertextPerPlaintext, writeRate, firstRate;
    };
    std::vector<OutputOnly> outputOnly;
    for (const Row &row : rows()) {
        const QStringList &plain = row.mode == Mode::Photon ? latin1Text : unicodeText;
        const double mb = megabytes(codeUnits(plain));
        quantum::CipherState s;
        QStringList cipher;
        const double enc = processorSecondsOf([&] {
            return std::exchange(
                cipher,
                quantum::encrypt(s, row.mode, row.password, plain, row.noise, oneThread()).lines);
        });
        const double write = processorSecondsOf([&] { return linesLike(cipher); });
        QStringList back;
        const double dec = processorSecondsOf([&] {
            return std::exchange(
                back, quantum::decrypt(s, row.password, cipher, row.mode, oneThread()).lines);
        });

        // The routines as first written, on a sample of the same text.
        const QStringList sample = plain.mid(0, 200);
        const QStringList sampleCipher = cipher.mid(0, 200);
        reference::State r;
        reference::keySchedule(r, row.password, s.clock);
        const quantum::Moment now = quantum::localNow();
        const double refEnc = processorSecondsOf(
            [&] {
                QStringList made;
                for (const QString &line : sample)
                    made << (row.noise ? reference::encipherWithNoise(r, row.mode, line, now)
                                       : reference::encipher(r, row.mode, line));
                return made;
            },
            3);
        const double refDec = processorSecondsOf(
            [&] {
                QStringList made;
                for (const QString &line : sampleCipher)
                    made << reference::decipher(r, row.mode, line,
                                                reference::Remaindering::asWritten);
                return made;
            },
            3);
        const double sampleMb = megabytes(codeUnits(sample));
        const double encRate = mb / enc, decRate = mb / dec;
        const auto fresh = firstCommandInFreshProcess(program, row);
        const double warmPair = mb / (enc + dec);
        std::printf(
            "%-9s %4d %-7s | %8.1f %8.1f | %7.0fx %7.0fx | %6s %6s | %6s %6s | %6s %6s%s\n",
            nameOf(row.mode), int(row.password.size()),
            row.mode == Mode::Proton ? "-"
            : row.noise              ? "Quantum"
                                     : "off",
            encRate, decRate, encRate / (sampleMb / refEnc), decRate / (sampleMb / refDec),
            qPrintable(ratio(encRate, gpg.encipher)), qPrintable(ratio(decRate, gpg.decipher)),
            qPrintable(ratio(encRate, openssl.encipher)),
            qPrintable(ratio(decRate, openssl.decipher)),
            fresh ? qPrintable(QString::number(*fresh, 'f', 1)) : "-",
            qPrintable(ratio(warmPair, fresh)), back == plain ? "" : "  (round trip failed)");
        outputOnly.push_back({row, double(codeUnits(cipher)) / double(codeUnits(plain)), mb / write,
                              sampleMb / refEnc});
    }

    std::printf("\nThe ciphertext alone: MB/s of plaintext if Encrypt did nothing but allocate "
                "and fill lines as long as its ciphertext's\n(best of 9, in turns), beside 100 "
                "times the routines as first written.\n");
    std::printf("%-9s %4s %-7s | %12s | %10s %10s\n", "mode", "pass", "noise", "cipher/plain",
                "write only", "100x first");
    for (const OutputOnly &o : outputOnly)
        std::printf("%-9s %4d %-7s | %12.1f | %10.1f %10.1f\n", nameOf(o.row.mode),
                    int(o.row.password.size()),
                    o.row.mode == Mode::Proton ? "-"
                    : o.row.noise              ? "Quantum"
                                               : "off",
                    o.ciphertextPerPlaintext, o.writeRate, 100 * o.firstRate);
}

// Each mode on 1 and 2 threads, by the clock on the wall: the threads share
// one text, with the "Quantum" noise where the mode has it.
void threadFigures()
{
    const QStringList unicodeText = sampleText(sampleUnits, false);
    const QStringList latin1Text = sampleText(sampleUnits, true);
    std::printf("\nThreads: MB/s of plaintext UTF-16 by the wall clock (best of 9 warm runs), "
                "3-character password, \"Quantum\" on where the mode has it; machine load "
                "counts here.\n");
    std::printf("%-9s | %8s %8s | %8s %8s | %s\n", "mode", "enc 1", "enc 2", "dec 1", "dec 2",
                "enc, dec 2/1");
    for (Mode mode : {Mode::Proton, Mode::Electron, Mode::Photon}) {
        const QStringList &plain = mode == Mode::Photon ? latin1Text : unicodeText;
        const double mb = megabytes(codeUnits(plain));
        double enc[2], dec[2];
        bool same = true;
        QStringList firstCipher;
        for (int threads : {1, 2}) {
            quantum::RunOptions options;
            options.threads = threads;
            quantum::CipherState s;
            s.clock = [] { return quantum::Moment{46000, 0.5}; };
            QStringList cipher, back;
            const quantum::CipherState start = s;
            enc[threads - 1] =
                mb / wallSecondsOf([&] {
                    s = start;
                    return std::exchange(
                        cipher, quantum::encrypt(s, mode, "abc", plain, true, options).lines);
                });
            dec[threads - 1] =
                mb / wallSecondsOf([&] {
                    return std::exchange(back,
                                         quantum::decrypt(s, "abc", cipher, mode, options).lines);
                });
            same = same && back == plain && (threads == 1 || cipher == firstCipher);
            firstCipher = cipher;
        }
        std::printf("%-9s | %8.1f %8.1f | %8.1f %8.1f | %5.2f %5.2f%s\n", nameOf(mode), enc[0],
                    enc[1], dec[0], dec[1], enc[1] / enc[0], dec[1] / dec[0],
                    same ? "" : "  (threads changed the result)");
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
    allocateFromOneHeap(); // as the program starts
    if (argc == 5 && QByteArray(argv[1]) == "--first-command")
        return firstCommand(static_cast<Mode>(std::atoi(argv[2]) % 3),
                            QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]) != 0);

    // Freed memory stays in the heap between the timed runs, as in a program
    // that has run a command before: otherwise every run pays again for the
    // pages the run before gave back. The fresh-process figure has no such help.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    if (argc == 2 && QByteArray(argv[1]) == "--threads") {
        threadFigures();
        return 0;
    }
    QApplication app(argc, argv);
    QStringList sets;
    for (quantum::InstructionSet set : quantum::availableInstructionSets())
        sets << quantum::nameOf(set);
    std::printf("Instruction set in use: %s (QUANTUM_INSTRUCTIONS; this processor has %s)\n",
                quantum::nameOf(quantum::instructionSet()), qPrintable(sets.join(", ")));
    std::printf("Program at rest (window shown, no text): %ld kB resident\n\n", [] {
        MainWindow form;
        form.show();
        QApplication::processEvents();
        return residentKilobytes();
    }());
    libraryFigures(QCoreApplication::applicationFilePath());
    threadFigures();
    formFigures();
    std::printf("Peak resident memory: %ld kB\n", peakKilobytes());
    return 0;
}
