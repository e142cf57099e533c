/*
 * Gets the password from one source and returns it as text or as an error message. readPassword()
 * picks the file, the descriptor, the environment variable or the terminal, in that order, and a
 * chosen source that fails ends the search instead of passing on to the next. What is read goes
 * through passwordFromBytes(), except the repeat typed at the terminal, which is only compared
 * with the first entry.
 */
#include "cli/password.h"

#include "cipher/key_schedule.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quantum::cli {

namespace {

const QString environmentVariable = QStringLiteral("QUANTUM_PASSWORD");

QString systemError()
{
    // Reads errno, so it must be called before another system call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads to the end; no error is the empty optional.
std::optional<QString> readAll(int fd, QByteArray &bytes)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return std::nullopt;
        if (n < 0) {
            // A signal that interrupts the read is no failure: the loop tries again and keeps the
            // bytes gathered so far.
            if (errno == EINTR)
                continue;
            return systemError();
        }
        bytes.append(buffer, n);
    }
}

// The terminal, for prompts and for reading without echo, whatever standard
// input and output are.
class Terminal {
public:
    // Opens the controlling terminal for both prompt and answer; without one, open() gives -1 and
    // isOpen() is false.
    Terminal() : m_fd(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~Terminal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // One line typed without echo, without its line break.
    std::optional<QByteArray> ask(const char *prompt)
    {
        // Echo goes off before the prompt shows, so that nothing typed at it is seen.
        termios saved{};
        const bool echoOff = ::tcgetattr(m_fd, &saved) == 0;
        if (echoOff) {
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // With ECHO off, ECHONL still shows the Enter key's line break, so later output starts
            // on a new line.
            quiet.c_lflag |= ECHONL;
            ::tcsetattr(m_fd, TCSANOW, &quiet); // keeps what was typed ahead
        }
        write(prompt);
        QByteArray line;
        char c = 0;
        bool ended = false;
        for (;;) {
            // One byte at a time, so nothing after the line break is taken from the terminal.
            const ssize_t n = ::read(m_fd, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || c == '\n') {
                // Stays false at end of input or on an error; a half-typed line is then discarded,
                // but only after the echo is restored.
                ended = n > 0;
                break;
            }
            line.append(c);
        }
        if (echoOff)
            ::tcsetattr(m_fd, TCSANOW, &saved);
        if (!ended)
            return std::nullopt;
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

private:
    void write(const char *text)
    {
        [[maybe_unused]] auto n = ::write(m_fd, text, std::strlen(text));
    }

    int m_fd;
};

PasswordOrError fromTerminal(bool confirm)
{
    Terminal terminal;
    if (!terminal.isOpen())
        return PasswordError{QStringLiteral(
            "no password: give --password-file, --password-fd or QUANTUM_PASSWORD, or run on a "
            "terminal")};
    const auto typed = terminal.ask("Password: ");
    if (!typed)
        return PasswordError{QStringLiteral("no password typed")};
    PasswordOrError first = passwordFromBytes(*typed, QStringLiteral("the password typed"));
    if (std::holds_alternative<PasswordError>(first) || !confirm)
        return first;
    // A password too short is refused before it is asked again.
    if (auto error = tooShort(std::get<QString>(first)))
        return *error;
    const auto again = terminal.ask("Password again: ");
    if (!again)
        return PasswordError{QStringLiteral("no password typed")};
    return confirmedPassword(std::get<QString>(first), QString::fromUtf8(*again));
}

} // namespace

PasswordOrError passwordFromBytes(QByteArray bytes, const QString &origin)
{
    // Only one break is removed: "abc" with two LFs keeps the first of them, and a CR is dropped
    // only before that final LF.
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
    }
    QStringDecoder decoder(QStringConverter::Utf8);
    QString password = decoder.decode(bytes);
    if (decoder.hasError())
        return PasswordError{QStringLiteral("%1 is not UTF-8").arg(origin)};
    return password;
}

PasswordOrError confirmedPassword(const QString &first, const QString &second)
{
    if (first != second)
        return PasswordError{QStringLiteral("the two passwords typed differ")};
    return first;
}

std::optional<PasswordError> tooShort(const QString &password)
{
    // size() counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts
    // as two.
    if (password.size() >= shortestPassword)
        return std::nullopt;
    return PasswordError{QStringLiteral("Password must be long, at least three characters")};
}

PasswordOrError readPassword(const PasswordSource &source, bool confirm)
{
    PasswordOrError password;
    if (source.file) {
        QFile file(*source.file);
        if (!file.open(QIODevice::ReadOnly))
            return PasswordError{QStringLiteral("cannot open password file \"%1\": %2")
                                     .arg(*source.file, file.errorString())};
        QByteArray bytes;
        if (auto error = readAll(file.handle(), bytes))
            return PasswordError{
                QStringLiteral("cannot read password file \"%1\": %2").arg(*source.file, *error)};
        password =
            passwordFromBytes(bytes, QStringLiteral("password file \"%1\"").arg(*source.file));
    } else if (source.descriptor) {
        // This descriptor belongs to the caller and stays open, whereas QFile closes the password
        // file itself.
        QByteArray bytes;
        if (auto error = readAll(*source.descriptor, bytes))
            return PasswordError{QStringLiteral("cannot read the password from descriptor %1: %2")
                                     .arg(*source.descriptor)
                                     .arg(*error)};
        password = passwordFromBytes(
            bytes, QStringLiteral("the password from descriptor %1").arg(*source.descriptor));
    } else if (qEnvironmentVariableIsSet(qPrintable(environmentVariable))) {
        // A variable that is set but empty still counts as the source, so the terminal is not
        // asked.
        password = passwordFromBytes(qgetenv(qPrintable(environmentVariable)), environmentVariable);
    } else {
        password = fromTerminal(confirm);
    }
    // An error held in the variant gives a null pointer here and is returned unchanged below.
    if (const QString *text = std::get_if<QString>(&password))
        if (auto error = tooShort(*text))
            return *error;
    return password;
}

} // namespace quantum::cli
