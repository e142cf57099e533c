#include "app/document_escape.h"

namespace {

// Characters the document cannot hold inside a block, and what stands for them.
struct Escape {
    char16_t character;
    char16_t standIn;
};
constexpr Escape escapes[] = {
    {u'\n', u'\u240A'},     // SYMBOL FOR LINE FEED
    {u'\r', u'\u240D'},     // SYMBOL FOR CARRIAGE RETURN
    {u'\u2029', u'\u00B6'}, // PILCROW SIGN
    {u'\uFDD0', u'\u2E22'}, // frame markers of the document
    {u'\uFDD1', u'\u2E23'},
};

bool needsEscape(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\u2029' || u == u'\uFDD0' || u == u'\uFDD1';
}

// Whether the document cannot take the line as it is.
bool needsChange(const QString &line)
{
    for (QChar c : line)
        if (c.unicode() == 0 || needsEscape(c))
            return true;
    return false;
}

} // namespace

QString toDocument(const QString &line)
{
    if (!needsChange(line))
        return line;
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        if (c.unicode() == 0)
            continue;
        if (needsEscape(c)) {
            for (const Escape &e : escapes)
                if (e.character == c.unicode()) {
                    out += QChar(u'\0');
                    out += QChar(e.standIn);
                }
            continue;
        }
        out += c;
    }
    return out;
}

QString fromDocument(QString blockText)
{
    if (!blockText.contains(QChar(u'\0')))
        return blockText;
    QString out;
    out.reserve(blockText.size());
    for (qsizetype i = 0; i < blockText.size(); ++i) {
        const QChar c = blockText.at(i);
        if (c.unicode() != 0) {
            out += c;
            continue;
        }
        if (i + 1 < blockText.size())
            for (const Escape &e : escapes)
                if (e.standIn == blockText.at(i + 1).unicode()) {
                    out += QChar(e.character);
                    ++i;
                    break;
                }
    }
    return out;
}
