#include "files/file_format.h"

#include "text/line_arena.h"

#include <QStringDecoder>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quantum {

namespace {

constexpr char16_t byteOrderMark = u'\uFEFF';

// Copies code units to little-endian bytes, exactly: lone surrogates included.
char *putCodeUnits(const QChar *units, qsizetype count, char *out)
{
    qToLittleEndian<char16_t>(units, count, out);
    return out + 2 * count;
}

// The line as the text area stores it: without U+0000.
QString storedLine(QStringView line, bool hasNul, LineArena &arena)
{
    if (!hasNul)
        return arena.copy(line);
    char16_t *const out = arena.start(line.size());
    return arena.finish(std::remove_copy(line.utf16(), line.utf16() + line.size(), out, u'\0') -
                        out);
}

// Code units exactly as they are, lone surrogates included; an odd last byte is left out.
QString fromUtf16(QByteArrayView bytes, TextEncoding encoding)
{
    const qsizetype units = bytes.size() / 2;
    if (units == 0)
        return {}; // an empty string has no buffer to copy into
    QString text(units, Qt::Uninitialized);
    if (encoding == TextEncoding::Utf16BigEndian)
        qFromBigEndian<char16_t>(bytes.data(), units, text.data());
    else
        qFromLittleEndian<char16_t>(bytes.data(), units, text.data());
    return text;
}

struct Utf8Text {
    QString text;
    bool valid;
};

// A further mark is text, as in UTF-16; an unfinished sequence at the end is invalid.
Utf8Text fromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    return {std::move(text), !decoder.hasError()};
}

// At how many positions below `size` the test holds: sixteen at a time,
// which the compiler turns into vector instructions.
template <typename Test> qsizetype countWhere(qsizetype size, Test holds)
{
    qsizetype count = 0;
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        unsigned block = 0;
        for (int k = 0; k < 16; ++k)
            block += holds(i + k);
        count += block;
    }
    for (; i < size; ++i)
        count += holds(i);
    return count;
}

// The lines splitLines makes: one more than the breaks, CR LF counting once.
// A list grown a line at a time moves to larger memory again and again, and
// on a million lines the copies it leaves behind held as much as the list.
qsizetype lineCount(QStringView view)
{
    const char16_t *units = view.utf16();
    const qsizetype last = view.size() - 1;
    const qsizetype breaks = countWhere(last, [units](qsizetype i) {
        return (units[i] == u'\n') | ((units[i] == u'\r') & (units[i + 1] != u'\n'));
    });
    return breaks + (units[last] == u'\r' || units[last] == u'\n') + 1;
}

QStringList splitLines(QStringView view)
{
    QStringList lines;
    if (view.isEmpty())
        return lines;
    lines.reserve(lineCount(view));
    const bool hasNul = view.contains(QChar(u'\0'));
    qsizetype start = 0;
    LineArena arena;
    const auto take = [&](qsizetype end) {
        lines.append(storedLine(view.sliced(start, end - start), hasNul, arena));
    };
    // Most texts break lines with LF alone, which the library finds fastest.
    const bool lineFeedsOnly = !view.contains(u'\r');
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (lineFeedsOnly) {
            i = view.indexOf(u'\n', i);
            if (i < 0)
                break;
        }
        const char16_t c = view[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        take(i);
        if (c == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    take(view.size());
    return lines;
}

// The lines of UTF-16 bytes, read where they lie when they are in the
// processor's order, as this program writes them: no copy of the whole text.
QStringList linesOfUtf16(QByteArrayView bytes, TextEncoding encoding)
{
    constexpr TextEncoding native = QSysInfo::ByteOrder == QSysInfo::LittleEndian
                                        ? TextEncoding::Utf16LittleEndian
                                        : TextEncoding::Utf16BigEndian;
    if (encoding == native && quintptr(bytes.data()) % alignof(char16_t) == 0)
        return splitLines(
            QStringView(reinterpret_cast<const char16_t *>(bytes.data()), bytes.size() / 2));
    return splitLines(fromUtf16(bytes, encoding));
}

// UTF-8 broken by LF alone and holding no U+0000, as most is: each line is
// decoded on its own, with no text of the whole built first. A LF byte is
// never part of a longer sequence.
std::optional<DecodedText> utf8LinesBrokenByLineFeeds(QByteArrayView bytes)
{
    if (std::memchr(bytes.data(), '\r', size_t(bytes.size())) ||
        std::memchr(bytes.data(), 0, size_t(bytes.size())))
        return std::nullopt;
    DecodedText result;
    result.encoding = TextEncoding::Utf8;
    const char *data = bytes.data();
    result.lines.reserve(countWhere(bytes.size(), [data](qsizetype i) { return data[i] == '\n'; }) +
                         1);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    LineArena arena;
    for (qsizetype start = 0;;) {
        const auto *feed = static_cast<const char *>(
            std::memchr(bytes.data() + start, '\n', size_t(bytes.size() - start)));
        const qsizetype end = feed ? feed - bytes.data() : bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start);
        auto *const out =
            reinterpret_cast<QChar *>(arena.start(decoder.requiredSpace(line.size())));
        result.lines.append(arena.finish(decoder.appendToBuffer(out, line) - out));
        if (!feed)
            break;
        start = end + 1;
    }
    result.invalidUtf8 = decoder.hasError();
    return result;
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16BigEndian:
        return QStringLiteral("UTF-16 big-endian");
    case TextEncoding::Utf16LittleEndian:
        break;
    }
    return QStringLiteral("UTF-16 little-endian");
}

} // namespace

QByteArray encodeLines(const QStringList &lines)
{
    static const QChar lineBreak[] = {QChar(u'\r'), QChar(u'\n')};
    static const QChar mark[] = {QChar(byteOrderMark)};

    qsizetype units = 1 + 2 * qMax<qsizetype>(lines.size() - 1, 0);
    for (const QString &line : lines)
        units += line.size();
    QByteArray bytes(2 * units, Qt::Uninitialized);
    char *out = putCodeUnits(mark, 1, bytes.data());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out = putCodeUnits(lineBreak, 2, out);
        out = putCodeUnits(lines.at(i).constData(), lines.at(i).size(), out);
    }
    return bytes;
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText result;
    QByteArrayView rest(bytes);
    QString text;
    if (rest.startsWith("\xEF\xBB\xBF")) {
        Utf8Text utf8 = fromUtf8(rest.sliced(3));
        result.encoding = TextEncoding::Utf8;
        result.invalidUtf8 = !utf8.valid;
        text = std::move(utf8.text);
    } else {
        if (rest.startsWith("\xFE\xFF")) {
            result.encoding = TextEncoding::Utf16BigEndian;
            rest = rest.sliced(2);
        } else if (rest.startsWith("\xFF\xFE")) {
            rest = rest.sliced(2);
        } else if (!rest.isEmpty() && !std::memchr(rest.data(), 0, size_t(rest.size()))) {
            // UTF-16 of Latin text holds zero bytes; text that has none and
            // reads as UTF-8 is taken to be UTF-8, as most editors write it.
            Utf8Text utf8 = fromUtf8(rest);
            if (utf8.valid) {
                result.encoding = TextEncoding::Utf8;
                text = std::move(utf8.text);
            }
        }
        if (result.encoding != TextEncoding::Utf8) {
            result.oddByteDropped = rest.size() % 2 != 0;
            result.lines = linesOfUtf16(rest, result.encoding);
            return result;
        }
    }
    result.lines = splitLines(text);
    return result;
}

DecodedText decodeLines(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8 && !bytes.isEmpty())
        if (auto lines = utf8LinesBrokenByLineFeeds(bytes))
            return std::move(*lines);
    DecodedText result;
    result.encoding = encoding;
    if (encoding == TextEncoding::Utf8) {
        const Utf8Text utf8 = fromUtf8(bytes);
        result.lines = splitLines(utf8.text);
        result.invalidUtf8 = !utf8.valid;
    } else {
        result.oddByteDropped = bytes.size() % 2 != 0;
        result.lines = linesOfUtf16(bytes, encoding);
    }
    return result;
}

std::optional<QString> readingNotice(const DecodedText &text)
{
    if (text.encoding == TextEncoding::Utf16LittleEndian && !text.oddByteDropped)
        return std::nullopt;
    QString notice = QStringLiteral("The file was read as %1.").arg(encodingName(text.encoding));
    if (text.oddByteDropped)
        notice += QStringLiteral(" It ended in an odd byte, which was dropped.");
    if (text.invalidUtf8)
        notice += QStringLiteral(" Bytes that are not UTF-8 were read as U+FFFD.");
    notice +=
        QStringLiteral(" Save writes the text as UTF-16 little-endian with a byte-order mark.");
    return notice;
}

} // namespace quantum
