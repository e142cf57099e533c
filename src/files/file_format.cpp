#include "files/file_format.h"

#include <QtEndian>

namespace quantum {

namespace {

constexpr char16_t byteOrderMark = u'\uFEFF';

// Copies code units to little-endian bytes, exactly: lone surrogates included.
char *putCodeUnits(const QChar *units, qsizetype count, char *out)
{
    qToLittleEndian<char16_t>(units, count, out);
    return out + 2 * count;
}

QString withoutNul(QStringView line)
{
    QString out = line.toString();
    out.remove(QChar(u'\0'));
    return out;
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

QStringList decodeLines(const QByteArray &bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), units, text.data());
    if (bytes.size() % 2 != 0)
        text += QChar(QChar::ReplacementCharacter);
    if (text.startsWith(QChar(byteOrderMark)))
        text.remove(0, 1);

    QStringList lines;
    if (text.isEmpty())
        return lines;
    const bool hasNul = text.contains(QChar(u'\0'));
    const QStringView view(text);
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QStringView line = view.sliced(start, end - start);
        lines.append(hasNul ? withoutNul(line) : line.toString());
    };
    for (qsizetype i = 0; i < view.size(); ++i) {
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

} // namespace quantum
