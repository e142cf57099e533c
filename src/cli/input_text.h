#pragma once

#include "cli/piece_reader.h"

#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

namespace quantum::cli {

// One input of a command: a file named on the command line or standard input.
struct Input {
    QString name; // as the user named it; "standard input" for it
    int fd = -1;
    bool owned = false;    // opened here, closed here
    bool seekable = false; // a regular file, which a second pass reads again
    qint64 size = -1;      // in bytes, when known
    int spool = -1;        // an unlinked copy for a second pass, when not seekable
};

// Some lines of the text, as the text area stores lines (U+0000 dropped).
struct TextPiece {
    QStringList lines;
    qsizetype input = 0;
    qint64 firstLine = 1; // the number of the first line within its input
    qint64 bytesRead = 0; // of all inputs, up to the end of this piece
};

// The inputs, one after another, as one text read in pieces of whole lines;
// each input's last line ends with it. UTF-8 (or UTF-16 with `utf16`) is
// checked on the way: the first bad byte is an error that names its offset.
class InputText {
public:
    // Opens every input, or says which one cannot be read and why. No path:
    // standard input, as "-" is.
    static std::variant<std::unique_ptr<InputText>, QString> open(const QStringList &paths,
                                                                  bool utf16, qsizetype pieceBytes);
    ~InputText();
    InputText(const InputText &) = delete;
    InputText &operator=(const InputText &) = delete;

    // The next piece, or nothing at the end or on an error.
    std::optional<TextPiece> next();
    // The input's name and what is wrong with it.
    const std::optional<QString> &error() const { return m_error; }

    // Whether the text ended with a line break: its last input that held a line did.
    bool endedWithBreak() const { return m_endedWithBreak; }

    // For a command that reads the text twice: this pass copies the inputs that
    // cannot be read again into unlinked temporary files; rewind() starts the
    // second pass. Standard input then need not come from a file.
    bool keepCopies();
    bool rewind();

    qint64 totalBytes() const; // -1 when unknown
    const std::vector<Input> &inputs() const { return m_inputs; }
    bool readsStandardInput() const;
    bool allSeekable() const;

private:
    InputText(std::vector<Input> inputs, bool utf16, qsizetype pieceBytes);
    bool startInput();

    std::vector<Input> m_inputs;
    bool m_utf16;
    qsizetype m_pieceBytes;
    bool m_copying = false;
    qsizetype m_current = -1;
    std::unique_ptr<PieceReader> m_reader;
    qint64 m_nextLine = 1;
    qint64 m_bytesRead = 0;
    bool m_endedWithBreak = false;
    std::optional<QString> m_error;
};

} // namespace quantum::cli
