#pragma once

#include <QStringList>

namespace quantum {

// The items of the character palette, one UTF-16 code unit each.

// klavye's set x: 0 Latin, 1 Turkish, 2 Cyrillic, 3 Spanish, 5 German. Empty for any other x,
// which leaves the palette as it is.
QStringList keyboardSet(int x);

// The fills dili performs itself: Japanese and Hindi append, Arabic replaces the list.
QStringList hiraganaFill(); // digits, U+304B..U+3087
QStringList teluguFill();   // digits, U+0C05..U+0C63, unassigned code points included
QStringList arabicFill();   // a space, digits, U+FE8E..U+FEEF

} // namespace quantum
