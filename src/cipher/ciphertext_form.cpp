#include "cipher/ciphertext_form.h"

#include <QStringTokenizer>

#include <algorithm>

namespace quantum {

namespace {

bool isBase64Digit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/';
}

} // namespace

bool looksLikeCiphertext(QStringView line)
{
    if (line.isEmpty())
        return false;
    const auto units = reinterpret_cast<const char16_t *>(line.data());
    const auto end = units + line.size();
    return std::all_of(units, end, [](char16_t c) { return c >= 256; }) ||
           std::all_of(units, end, isBase64Digit);
}

bool holdsPlaintext(QStringView text)
{
    for (QStringView line : text.tokenize(QChar(u'\n'), Qt::SkipEmptyParts))
        if (!looksLikeCiphertext(line))
            return true;
    return false;
}

} // namespace quantum
