#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace quantum {

// The text files' format: UTF-16 little-endian code units after the byte-order
// mark FF FE, lines joined by CR LF, no break after the last line.
QByteArray encodeLines(const QStringList &lines);

enum class TextEncoding { Utf16LittleEndian, Utf16BigEndian, Utf8 };

struct DecodedText {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Utf16LittleEndian;
    bool oddByteDropped = false; // UTF-16 of an odd number of bytes: the last one is not read
    bool invalidUtf8 = false;    // bytes after a UTF-8 mark that are not UTF-8, read as U+FFFD
};

// Reads a file's bytes in the encoding its byte-order mark names: FF FE UTF-16
// little-endian, FE FF UTF-16 big-endian, EF BB BF UTF-8. Without a mark, bytes
// that hold no zero byte and are valid UTF-8 are UTF-8, and any others UTF-16
// little-endian. Lines end at CR LF, a lone CR or a lone LF, and a text that
// ends with a break gets a final empty line. Lines come back as the memo stores
// them (without U+0000).
DecodedText decodeText(const QByteArray &bytes);

// Bytes whose encoding is known, read as decodeText reads the text after a
// mark: a mark here is text. For input read in pieces that end at line breaks.
DecodedText decodeLines(QByteArrayView bytes, TextEncoding encoding);

// What the user must know about a file read this way: that it was read in
// another encoding than the one Save writes, or lost a byte; nothing otherwise.
std::optional<QString> readingNotice(const DecodedText &text);

} // namespace quantum
