#include "languages/palette.h"

#include <initializer_list>

namespace quantum {

namespace {

void addRange(QStringList &items, char16_t first, char16_t last)
{
    for (char32_t c = first; c <= last; ++c)
        items.append(QString(QChar(char16_t(c))));
}

void addLetters(QStringList &items, std::initializer_list<char16_t> letters)
{
    for (char16_t c : letters)
        items.append(QString(QChar(c)));
}

// Digits, the signs :;<=>?@, A..Z, the signs [\]^_`, a..z.
void addBaseRange(QStringList &items)
{
    addRange(items, u'0', u'z');
}

void addDigits(QStringList &items)
{
    addRange(items, u'0', u'9');
}

} // namespace

QStringList keyboardSet(int keyboard)
{
    QStringList items;
    switch (keyboard) {
    case 0:
        items.append(QStringLiteral(" "));
        addBaseRange(items);
        break;
    case 1:
        items.append(QStringLiteral(" "));
        addBaseRange(items);
        // Ğ ğ ı İ Ö ö Ş ş Ü ü
        addLetters(items, {0x011E, 0x011F, 0x0131, 0x0130, 0x00D6, 0x00F6, 0x015E, 0x015F, 0x00DC,
                           0x00FC});
        break;
    case 2:
        items.append(QStringLiteral(" "));
        addRange(items, u'0', u':');
        // Each capital followed by its small letter: А а Б б В в Г г Д д Ё ё, then Ж ж to Я я.
        // Е е is not in the set.
        for (char16_t capital = 0x0410; capital <= 0x0414; ++capital)
            addLetters(items, {capital, char16_t(capital + 0x20)});
        addLetters(items, {0x0401, 0x0451});
        for (char16_t capital = 0x0416; capital <= 0x042F; ++capital)
            addLetters(items, {capital, char16_t(capital + 0x20)});
        break;
    case 3:
        items.append(QStringLiteral(" "));
        addBaseRange(items);
        addLetters(items, {0x00D1, 0x00F1}); // Ñ ñ
        break;
    case 5:
        items.append(QStringLiteral(" "));
        addBaseRange(items);
        // Ä ä Ö ö Ü ü ẞ ß
        addLetters(items, {0x00C4, 0x00E4, 0x00D6, 0x00F6, 0x00DC, 0x00FC, 0x1E9E, 0x00DF});
        break;
    default:
        break;
    }
    return items;
}

QStringList hiraganaFill()
{
    QStringList items;
    addDigits(items);
    addRange(items, 0x304B, 0x3087);
    return items;
}

QStringList teluguFill()
{
    QStringList items;
    addDigits(items);
    addRange(items, 0x0C05, 0x0C63);
    return items;
}

QStringList arabicFill()
{
    QStringList items{QStringLiteral(" ")};
    addDigits(items);
    addRange(items, 0xFE8E, 0xFEEF);
    return items;
}

} // namespace quantum
