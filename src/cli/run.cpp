#include "cli/run.h"

#include "cipher/mode_detection.h"
#include "cli/cipher_processors.h"
#include "cli/handoff.h"
#include "cli/input_text.h"
#include "cli/line_report.h"
#include "cli/output.h"
#include "cli/password.h"
#include "cli/progress.h"
#include "cli/text_writer.h"

#include <unistd.h>

#include <functional>
#include <thread>

namespace quantum::cli {

namespace {

// Pieces of input: small enough that a piece and what it becomes stay well
// within the memory a command may hold (a 3-character password makes Electron
// ciphertext six times as long as its UTF-8 text), large enough to keep the
// cipher's threads busy.
constexpr qsizetype encryptPieceBytes = 512 << 10;
constexpr qsizetype otherPieceBytes = 4 << 20;

int refuse(const QString &message)
{
    tell(stderr, message);
    return cannotRun;
}

QString doing(Command command)
{
    switch (command) {
    case Command::Encrypt:
        return QStringLiteral("encrypting");
    case Command::Decrypt:
        return QStringLiteral("decrypting");
    case Command::Radix:
        break;
    }
    return QStringLiteral("converting");
}

// One pass over the text. Reading and decoding run on a thread of their own,
// up to two pieces ahead of `use`, which stops the pass by returning false.
void readAhead(InputText &text, const std::function<bool(TextPiece &&)> &use)
{
    Handoff<TextPiece> pieces(2);
    std::thread reader([&] {
        while (auto piece = text.next())
            if (!pieces.put(std::move(*piece)))
                break;
        pieces.finish();
    });
    while (auto piece = pieces.take())
        if (!use(std::move(*piece)))
            break;
    pieces.stop();
    reader.join();
}

// Encodes and writes the lines on a thread of its own, while the next piece
// is worked on.
class WritingThread {
public:
    WritingThread(Output &output, bool utf16)
        : m_output(output), m_writer(utf16), m_thread([this] { work(); })
    {
    }
    ~WritingThread()
    {
        m_lines.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    // False once writing has failed.
    bool write(QStringList lines) { return m_lines.put(std::move(lines)); }

    // Writes the end of the text; false when anything failed.
    bool finish(bool endsWithBreak)
    {
        m_lines.finish();
        m_thread.join();
        return !m_failed && m_output.write(m_writer.finish(endsWithBreak));
    }

private:
    void work()
    {
        while (auto lines = m_lines.take()) {
            if (!m_output.write(m_writer.encode(*lines))) {
                m_failed = true;
                m_lines.stop();
            }
        }
    }

    Output &m_output;
    TextWriter m_writer;
    Handoff<QStringList> m_lines{2};
    bool m_failed = false; // read by the caller after the join
    std::thread m_thread;
};

std::unique_ptr<LineProcessor> processorFor(const Options &options, const QString &password,
                                            std::optional<CipherMode> textMode)
{
    switch (options.command) {
    case Command::Encrypt:
        return encryptProcessor(options.mode, password, options.noise);
    case Command::Decrypt:
        return decryptProcessor(textMode.value_or(options.mode), password);
    case Command::Radix:
        break;
    }
    return radixProcessor(options.conversion);
}

} // namespace

int run(const Options &options)
{
    auto opened =
        InputText::open(options.inputs, options.utf16,
                        options.command == Command::Encrypt ? encryptPieceBytes : otherPieceBytes);
    if (const QString *error = std::get_if<QString>(&opened))
        return refuse(*error);
    InputText &text = *std::get<std::unique_ptr<InputText>>(opened);
    if (options.password.descriptor == STDIN_FILENO && text.readsStandardInput())
        return refuse(QStringLiteral("the password and the text cannot both come from standard "
                                     "input"));

    QString password;
    if (options.command != Command::Radix) {
        PasswordOrError read = readPassword(options.password, options.command == Command::Encrypt);
        if (const auto *error = std::get_if<PasswordError>(&read))
            return refuse(error->message);
        password = std::get<QString>(read);
    }

    Progress progress(::isatty(STDERR_FILENO));
    const bool decrypt = options.command == Command::Decrypt;
    // Decrypt into a file from files needs no pass of its own for the mode: it
    // deciphers in the mode the text has shown so far, gathering the evidence
    // as it goes, and deciphers again only when the whole text shows another
    // mode. The file is replaced only at the end, so the first try leaves no
    // trace.
    const bool guessMode = decrypt && !options.output.isEmpty() && text.allSeekable();
    // Otherwise nothing is written for input that cannot be read: a file
    // output is replaced only at the end, but standard output takes every
    // byte at once, so the input is read through first; decrypt needs the
    // whole text's mode before its first line.
    ModeEvidence evidence;
    if (!guessMode && (decrypt || options.output.isEmpty())) {
        if (!text.keepCopies())
            return refuse(*text.error());
        const qint64 total = text.totalBytes();
        readAhead(text, [&](TextPiece &&piece) {
            if (decrypt)
                evidence.add(piece.lines);
            progress.update(QStringLiteral("reading"), piece.bytesRead, total);
            return true;
        });
        if (text.error() || !text.rewind())
            return refuse(*text.error());
    }

    // A pass that writes the output, in the mode of the whole text or, when
    // `gathering`, in the mode shown so far; nothing when that was not the
    // whole text's.
    const auto writePass = [&](ModeEvidence *gathering) -> std::optional<int> {
        std::unique_ptr<LineProcessor> processor;
        std::optional<CipherMode> used;
        const auto start = [&] {
            used = (gathering ? *gathering : evidence).mode();
            processor = processorFor(options, password, used);
        };
        Output output(options.output);
        if (!output.open())
            return refuse(*output.error());
        LineReport report(stderr);
        WritingThread writing(output, options.utf16);
        const qint64 total = text.totalBytes(); // known now for a copy of standard input
        readAhead(text, [&](TextPiece &&piece) {
            if (gathering)
                gathering->add(piece.lines);
            if (!processor)
                start();
            ProcessedPiece done = processor->process(piece.lines);
            const QString &input = text.inputs()[size_t(piece.input)].name;
            for (const LeftLine &line : done.left)
                report.left(input, piece.firstLine + line.index, line.reason);
            progress.update(doing(options.command), piece.bytesRead, total);
            return writing.write(std::move(done.lines));
        });
        if (text.error())
            return refuse(*text.error());
        if (!processor)
            start(); // an empty text
        if (gathering && gathering->mode().value_or(options.mode) != used.value_or(options.mode))
            return std::nullopt;
        if (!writing.finish(text.endedWithBreak()) || !output.commit())
            return refuse(*output.error());
        report.finish();
        if (const QString note = processor->closingNote(); !note.isEmpty())
            tell(stderr, note);
        return report.count() > 0 ? someLinesLeft : allProcessed;
    };
    if (guessMode) {
        if (const auto status = writePass(&evidence))
            return *status;
        if (!text.rewind())
            return refuse(*text.error());
    }
    return *writePass(nullptr);
}

} // namespace quantum::cli
