#pragma once

#include "files/file_format.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quantum::cli {

// Reads one input in pieces of whole lines, so that memory stays bounded and
// no line, UTF-8 sequence or code unit is cut: each piece ends just after a
// line break, except the last, which holds what is left. A byte-order mark at
// the start is read and left out.
class PieceReader {
public:
    // `fd` stays open for the caller. With `utf16` the text is UTF-16, little-
    // endian unless a mark says big-endian; UTF-8 otherwise.
    PieceReader(int fd, bool utf16, qsizetype pieceBytes);

    // Every byte read is also written there (a spool of standard input).
    void copyTo(int fd) { m_copy = fd; }

    // The next piece, or nothing at the end of the input or on an error.
    std::optional<QByteArray> next();

    TextEncoding encoding() const { return m_encoding; }
    // The offset in the input of the piece last returned.
    qint64 pieceOffset() const { return m_pieceOffset; }
    // Whether the piece last returned ended with a line break: at the end,
    // whether the input did.
    bool endedWithBreak() const { return m_endedWithBreak; }
    // The system's reason when reading or copying failed.
    const std::optional<QString> &error() const { return m_error; }

private:
    bool fill();
    char16_t unitAt(qsizetype offset) const;
    qsizetype cut() const;

    int m_fd;
    int m_copy = -1;
    bool m_utf16;
    qsizetype m_pieceBytes;
    qsizetype m_want; // a piece's bytes, more while a line is longer
    TextEncoding m_encoding;
    QByteArray m_buffer;
    bool m_started = false;
    bool m_atEnd = false;
    bool m_endedWithBreak = false;
    qint64 m_offset = 0; // of m_buffer's first byte
    qint64 m_pieceOffset = 0;
    std::optional<QString> m_error;
};

} // namespace quantum::cli
