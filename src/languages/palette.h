#pragma once

#include <QStringList>

namespace quantum {

// The items of the character palette, one UTF-16 code unit each.

// A keyboard set for the palette: 0 Latin, 1 Turkish, 2 Cyrillic, 3 Spanish, 5 German.
// Empty for any other number, which leaves the palette as it is.
QStringList keyboardSet(int keyboard);

// The fills applyLanguage performs itself: Japanese and Hindi append, Arabic replaces the list.
QStringList hiraganaFill(); // digits, U+304B..U+3087
QStringList teluguFill();   // digits, U+0C05..U+0C63, unassigned code points included
QStringList arabicFill();   // a space, digits, U+FE8E..U+FEEF

} // namespace quantum
