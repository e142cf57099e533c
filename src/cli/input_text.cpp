/*
 * Opens the inputs of a command and delivers them as pieces of decoded lines. open() gathers
 * descriptors and sizes, next() runs one PieceReader after another, and startInput() moves from
 * one input to the following one. A text needed twice takes keepCopies() before the first next(),
 * a full first pass, then rewind(), which puts the copies in place of inputs that cannot be read
 * again. An error is kept in m_error and ends reading for good: next() returns nothing from then
 * on, and rewind() does not clear it.
 */
#include "cli/input_text.h"

#include "cli/utf8_check.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quantum::cli {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString quoted(const QString &name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

std::variant<Input, QString> openInput(const QString &path)
{
    Input input;
    if (path == u"-") {
        input.name = QStringLiteral("standard input");
        input.fd = STDIN_FILENO;
    } else {
        input.name = path;
        input.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (input.fd < 0)
            return QStringLiteral("cannot open %1: %2").arg(quoted(path), systemError());
        input.owned = true;
    }
    // If fstat fails, the input stays unseekable and of unknown size, as a pipe does.
    struct stat status {};
    if (::fstat(input.fd, &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            if (input.owned)
                ::close(input.fd);
            return QStringLiteral("cannot read %1: it is a directory").arg(quoted(path));
        }
        if (S_ISREG(status.st_mode)) {
            // Standard input redirected from a file may already be partly read; away from offset 0
            // it counts as unseekable, since rewind() goes back to 0 and would give the second
            // pass more text than the first.
            input.seekable = ::lseek(input.fd, 0, SEEK_CUR) == 0;
            input.size = status.st_size;
        }
    }
    return input;
}

// An unlinked file of the user's only (0600), gone with the process.
int temporaryFile()
{
    // mkostemp writes the chosen name over the X's, so the buffer has to be writable and
    // afterwards holds the name to unlink.
    QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quantum-XXXXXX"));
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(path.constData());
    return fd;
}

} // namespace

InputText::InputText(std::vector<Input> inputs, bool utf16, qsizetype pieceBytes)
    : m_inputs(std::move(inputs)), m_utf16(utf16), m_pieceBytes(pieceBytes)
{
}

InputText::~InputText()
{
    for (const Input &input : m_inputs) {
        if (input.owned)
            ::close(input.fd);
        if (input.spool >= 0)
            ::close(input.spool);
    }
}

std::variant<std::unique_ptr<InputText>, QString> InputText::open(const QStringList &paths,
                                                                  bool utf16, qsizetype pieceBytes)
{
    std::vector<Input> inputs;
    for (const QString &path : paths.isEmpty() ? QStringList{QStringLiteral("-")} : paths) {
        auto opened = openInput(path);
        if (const QString *error = std::get_if<QString>(&opened)) {
            // No InputText exists yet whose destructor would close the earlier inputs.
            for (const Input &input : inputs)
                if (input.owned)
                    ::close(input.fd);
            return *error;
        }
        inputs.push_back(std::get<Input>(opened));
    }
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<InputText>(new InputText(std::move(inputs), utf16, pieceBytes));
}

bool InputText::readsStandardInput() const
{
    for (const Input &input : m_inputs)
        if (input.fd == STDIN_FILENO)
            return true;
    return false;
}

bool InputText::allSeekable() const
{
    for (const Input &input : m_inputs)
        if (!input.seekable)
            return false;
    return true;
}

qint64 InputText::totalBytes() const
{
    qint64 total = 0;
    for (const Input &input : m_inputs) {
        // One unknown size makes the sum unknown: 100 and -1 give -1, not 99.
        if (input.size < 0)
            return -1;
        total += input.size;
    }
    return total;
}

bool InputText::keepCopies()
{
    m_copying = true;
    for (Input &input : m_inputs) {
        if (input.seekable)
            continue;
        // Filled only as next() reads; if a later one cannot be made, the destructor closes those
        // already there.
        input.spool = temporaryFile();
        if (input.spool < 0) {
            m_error = QStringLiteral("cannot make a temporary copy of %1 in %2: %3")
                          .arg(input.name, QDir::tempPath(), systemError());
            return false;
        }
    }
    return true;
}

bool InputText::rewind()
{
    for (Input &input : m_inputs) {
        if (input.spool >= 0) {
            // From now on the copy is the input, of known size.
            if (input.owned)
                ::close(input.fd);
            // The exchange leaves spool at -1, so the destructor closes the descriptor once.
            input.fd = std::exchange(input.spool, -1);
            input.owned = true;
            input.seekable = true;
            // The end offset is the number of bytes copied; the seek below returns to the start.
            input.size = ::lseek(input.fd, 0, SEEK_END);
        }
        if (::lseek(input.fd, 0, SEEK_SET) != 0) {
            m_error = QStringLiteral("cannot read %1 again: %2").arg(input.name, systemError());
            return false;
        }
    }
    m_copying = false;
    // startInput() increments before use, so -1 makes input 0 the next.
    m_current = -1;
    m_reader.reset();
    m_nextLine = 1;
    m_bytesRead = 0;
    m_endedWithBreak = false;
    return true;
}

bool InputText::startInput()
{
    if (++m_current >= qsizetype(m_inputs.size())) {
        m_reader.reset();
        return false;
    }
    const Input &input = m_inputs[size_t(m_current)];
    m_reader = std::make_unique<PieceReader>(input.fd, m_utf16, m_pieceBytes);
    if (m_copying && input.spool >= 0)
        m_reader->copyTo(input.spool);
    m_nextLine = 1;
    return true;
}

std::optional<TextPiece> InputText::next()
{
    if (m_error)
        return std::nullopt;
    if (!m_reader && !startInput())
        return std::nullopt;
    for (;;) {
        // An input that yields no piece is passed over, so m_endedWithBreak keeps the value of the
        // last one that did.
        std::optional<QByteArray> bytes = m_reader->next();
        if (!bytes) {
            if (const auto &error = m_reader->error()) {
                m_error = QStringLiteral("cannot read %1: %2")
                              .arg(quoted(m_inputs[size_t(m_current)].name), *error);
                return std::nullopt;
            }
            if (!startInput())
                return std::nullopt;
            continue;
        }
        // The decoder finds bad UTF-8 fastest; only then is its place looked for.
        DecodedText decoded = decodeLines(*bytes, m_reader->encoding());
        if (decoded.invalidUtf8) {
            // The piece's offset is added to the place within it: a piece at 4096 with its bad
            // byte at 10 reports 4106.
            m_error = QStringLiteral("%1 is not UTF-8: invalid byte at offset %2")
                          .arg(quoted(m_inputs[size_t(m_current)].name))
                          .arg(m_reader->pieceOffset() + firstInvalidUtf8(*bytes).value_or(0));
            return std::nullopt;
        }
        m_bytesRead += bytes->size();
        TextPiece piece;
        piece.lines = std::move(decoded.lines);
        if (m_reader->endedWithBreak())
            piece.lines.removeLast(); // the break ends its line: no empty line after it
        piece.input = m_current;
        piece.firstLine = m_nextLine;
        piece.bytesRead = m_bytesRead;
        m_nextLine += piece.lines.size();
        m_endedWithBreak = m_reader->endedWithBreak();
        return piece;
    }
}

} // namespace quantum::cli
