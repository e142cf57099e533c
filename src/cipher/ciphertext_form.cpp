/*
 * Sorts lines by the characters they are written in, without a password: hasCiphertextForm tests
 * for one mode, and the other public functions build on it. Form alone proves little, since a
 * plain word such as "Hello" passes as Electron.
 */
#include "cipher/ciphertext_form.h"

#include "cipher/alphabets.h"

#include <QStringTokenizer>

#include <algorithm>

namespace quantum {

namespace {

bool isBase64Digit(char16_t c)
{
    // The bound comes first because c indexes the table.
    return c < 128 && alphabets().digitPosition[c] < 64;
}

bool isHexDigit(char16_t c)
{
    // The range still lets the characters from ':' to '@' through; the value test drops them.
    return c >= u'0' && c <= u'F' && hexDigitValue(c) < 16;
}

} // namespace

bool hasCiphertextForm(CipherMode mode, QStringView line)
{
    const auto units = reinterpret_cast<const char16_t *>(line.data());
    const auto end = units + line.size();
    switch (mode) {
    case CipherMode::Proton:
        return std::all_of(units, end, [](char16_t c) { return c > 255; });
    case CipherMode::Electron:
        return std::all_of(units, end, isBase64Digit);
    case CipherMode::Photon:
        break;
    }
    return std::all_of(units, end, isHexDigit);
}

LineResult undecipheredResult(CipherMode mode, QStringView line)
{
    return hasCiphertextForm(mode, line) ? LineResult::FailedCheck : LineResult::NotCiphertext;
}

bool looksLikeCiphertext(QStringView line)
{
    return !line.isEmpty() && (hasCiphertextForm(CipherMode::Proton, line) ||
                               hasCiphertextForm(CipherMode::Electron, line));
}

bool holdsPlaintext(QStringView text)
{
    // looksLikeCiphertext is false for an empty line, so a blank line kept here would count as
    // plaintext.
    for (QStringView line : text.tokenize(QChar(u'\n'), Qt::SkipEmptyParts))
        if (!looksLikeCiphertext(line))
            return true;
    return false;
}

} // namespace quantum
