#pragma once

#include <QByteArray>
#include <QStringList>

namespace quantum::cli {

// Turns the lines of a text, given in pieces, into the bytes of the output:
// UTF-8 with LF after each line, or the window's file format (UTF-16
// little-endian after a byte-order mark, CR LF between lines). The last line
// ends with a break when the input's did.
class TextWriter {
public:
    explicit TextWriter(bool utf16) : m_utf16(utf16) {}

    // The bytes of these lines, after those of the lines before them.
    QByteArray encode(const QStringList &lines);
    // The bytes that end the text.
    QByteArray finish(bool endsWithBreak);

private:
    bool m_utf16;
    bool m_started = false; // a line, or with UTF-16 the mark, has been written
};

} // namespace quantum::cli
