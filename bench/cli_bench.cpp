// The command line beside gpg on the same text, in one run: 100 MB of UTF-8
// text in many scripts (or the size given) through `encrypt --mode electron
// --quantum` and then `decrypt` with a 3-character password, and through
// `gpg --symmetric --armor` and then `gpg --decrypt`, the passphrase given on
// a file descriptor to both. Prints wall and processor seconds, MB/s of the
// text, the ratio of gpg's time to ours, and the peak resident memory of each
// process; checks that both round trips give the text back.
//
//     cli_bench [MEGABYTES]
//
// The text is written by a process of its own, as the children's peak memory
// would otherwise start from this one's.

#include "sample_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <vector>

// The same executable plays two parts: started with --write-text it only writes the sample text,
// otherwise it spawns that writer and then times four children one after another. Each child goes
// through one spawn-and-wait routine that returns its cost, and those costs are added pairwise for
// the totals. Everything passes between children as files in one temporary directory, so each
// encryption must end before its decryption starts, and the plain text stays there for both
// comparisons.
extern char **environ;

namespace {

// The defaults describe a program that never started: zero cost and not ok.
struct Figures {
    double wall = 0;
    double processor = 0;
    long peakKilobytes = 0;
    bool ok = false;
};

// Runs the program with the password file on descriptor 3 and returns what it cost.
Figures measure(const QStringList &command, const QString &passwordFile)
{
    std::vector<QByteArray> arguments;
    for (const QString &argument : command)
        arguments.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    // These pointers lead into the byte arrays above, which must stay alive and unchanged until
    // the spawn.
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Number 3 must match --password-fd and --passphrase-fd in the commands. The file is opened
    // anew for each child, so each one reads the password from its beginning.
    posix_spawn_file_actions_addopen(&actions, 3, QFile::encodeName(passwordFile).constData(),
                                     O_RDONLY, 0);
    // A child that reads its standard input gets end of file at once instead of waiting on the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Figures figures;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return figures;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage with RUSAGE_CHILDREN would mix in
    // those that ran before it.
    wait4(pid, &status, 0, &usage);
    figures.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](timeval t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    figures.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    figures.peakKilobytes = usage.ru_maxrss;
    // Death by a signal counts as failure too. The message below prints the raw wait status, so
    // exit code 1 appears as 256.
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!figures.ok)
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
    return figures;
}

bool sameFiles(const QString &a, const QString &b)
{
    QFile x(a), y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    // The sizes are equal by now, so both files end in the same step: 2.5 MiB takes three reads,
    // the last of half a MiB.
    while (!x.atEnd())
        if (x.read(1 << 20) != y.read(1 << 20))
            return false;
    return true;
}

void printRow(const char *what, const Figures &f, double megabytes)
{
    // The rate is by wall time. Linux gives the peak in units of 1024 bytes, so 51200 prints as
    // 50.0.
    std::printf("  %-34s %8.2f %8.2f %9.1f %10.1f\n", what, f.wall, f.processor, megabytes / f.wall,
                f.peakKilobytes / 1024.0);
}

Figures sum(const Figures &a, const Figures &b)
{
    // The two runs follow each other, so their times add up but their memory does not: peaks of 40
    // and 60 MB give 60.
    return {a.wall + b.wall, a.processor + b.processor, std::max(a.peakKilobytes, b.peakKilobytes),
            a.ok && b.ok};
}

} // namespace

int main(int argc, char **argv)
{
    // This must come before the size is parsed, as argv[1] is no number here. The exit code
    // reaches the parent as the ok of its measurement.
    if (argc == 4 && QByteArray(argv[1]) == "--write-text") {
        QFile file(QFile::decodeName(argv[2]));
        return file.open(QIODevice::WriteOnly) &&
                       file.write(SampleText(2026).utf8(QByteArray(argv[3]).toLongLong()))
                   ? 0
                   : 1;
    }
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const QString cli = QStringLiteral(QUANTUM_CLI);
    const QString gpg = QStandardPaths::findExecutable(QStringLiteral("gpg"));
    if (gpg.isEmpty()) {
        std::fprintf(stderr, "gpg is missing: run scripts/install-deps.sh\n");
        return 1;
    }
    QTemporaryDir work;
    const QString dir = work.path();
    const QString text = dir + QStringLiteral("/text.txt");
    const QString password = dir + QStringLiteral("/password");
    // The size is passed on in bytes, 100 becoming 100000000. The writer needs no password, so its
    // descriptor 3 is /dev/null.
    if (!measure({QFile::decodeName(argv[0]), QStringLiteral("--write-text"), text,
                  QString::number(megabytes * 1000 * 1000)},
                 QStringLiteral("/dev/null"))
             .ok)
        return 1;
    {
        // The inner block closes the file at its end, which flushes the password to disk before a
        // child opens it.
        QFile secret(password);
        secret.open(QIODevice::WriteOnly);
        secret.write("abc\n");
    }
    const double size = QFile(text).size() / 1e6;
    // A home of its own keeps the user's gpg settings and keys out of the run; gpg warns when
    // others have access to it.
    QDir(dir).mkdir(QStringLiteral("gnupg"),
                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Children inherit this through environ, so it has to be set before the first gpg run; gpgconf
    // below needs it to reach the same agent.
    qputenv("GNUPGHOME", QFile::encodeName(dir + QStringLiteral("/gnupg")));

    const Figures encrypt = measure({cli, QStringLiteral("encrypt"), QStringLiteral("--mode"),
                                     QStringLiteral("electron"), QStringLiteral("--quantum"),
                                     QStringLiteral("--password-fd"), QStringLiteral("3"),
                                     QStringLiteral("-o"), dir + QStringLiteral("/text.qe"), text},
                                    password);
    // The size is taken now because the file is removed once decrypt has read it.
    const double ciphertext = QFile(dir + QStringLiteral("/text.qe")).size() / 1e6;
    const Figures decrypt =
        measure({cli, QStringLiteral("decrypt"), QStringLiteral("--password-fd"),
                 QStringLiteral("3"), QStringLiteral("-o"), dir + QStringLiteral("/text.back"),
                 dir + QStringLiteral("/text.qe")},
                password);
    QFile::remove(dir + QStringLiteral("/text.qe"));
    const bool cliBack = sameFiles(text, dir + QStringLiteral("/text.back"));

    // Loopback takes the passphrase from the descriptor instead of a prompt, and without the
    // symmetric key cache the decryption has to derive its key from the passphrase again.
    const QStringList gpgBatch = {gpg,
                                  QStringLiteral("--batch"),
                                  QStringLiteral("--yes"),
                                  QStringLiteral("--quiet"),
                                  QStringLiteral("--no-symkey-cache"),
                                  QStringLiteral("--pinentry-mode"),
                                  QStringLiteral("loopback"),
                                  QStringLiteral("--passphrase-fd"),
                                  QStringLiteral("3")};
    const Figures gpgEncrypt = measure(
        gpgBatch + QStringList{QStringLiteral("--symmetric"), QStringLiteral("--armor"),
                               QStringLiteral("-o"), dir + QStringLiteral("/text.asc"), text},
        password);
    const double armored = QFile(dir + QStringLiteral("/text.asc")).size() / 1e6;
    const Figures gpgDecrypt =
        measure(gpgBatch + QStringList{QStringLiteral("--decrypt"), QStringLiteral("-o"),
                                       dir + QStringLiteral("/text.gpg-back"),
                                       dir + QStringLiteral("/text.asc")},
                password);
    const bool gpgBack = sameFiles(text, dir + QStringLiteral("/text.gpg-back"));
    // The agent gpg starts in the background outlives it, so it is stopped while its home
    // directory still exists.
    QProcess::execute(QStringLiteral("gpgconf"),
                      {QStringLiteral("--kill"), QStringLiteral("gpg-agent")});

    std::printf("%.1f MB of UTF-8 text in many scripts, password of 3 characters\n", size);
    std::printf("ciphertext: quantum-encryption-cli %.1f MB, gpg --armor %.1f MB\n\n", ciphertext,
                armored);
    std::printf("  %-34s %8s %8s %9s %10s\n", "", "wall s", "CPU s", "MB/s", "peak MB");
    printRow("cli encrypt --mode electron --quantum", encrypt, size);
    printRow("cli decrypt", decrypt, size);
    printRow("cli both", sum(encrypt, decrypt), size);
    printRow("gpg --symmetric --armor", gpgEncrypt, size);
    printRow("gpg --decrypt", gpgDecrypt, size);
    printRow("gpg both", sum(gpgEncrypt, gpgDecrypt), size);
    // Above 1 the cli is faster: 12 s for gpg against 4 s prints 3.00x.
    const Figures ours = sum(encrypt, decrypt), theirs = sum(gpgEncrypt, gpgDecrypt);
    std::printf("\ngpg / cli: %.2fx wall, %.2fx CPU; round trips: cli %s, gpg %s\n",
                theirs.wall / ours.wall, theirs.processor / ours.processor,
                cliBack ? "same text" : "DIFFERENT", gpgBack ? "same text" : "DIFFERENT");
    // The figures are printed even after a failed run or a differing text; the exit code tells a
    // script about it.
    return cliBack && gpgBack && ours.ok && theirs.ok ? 0 : 1;
}
