#pragma once

#include <QString>

// The text area's document splits blocks at CR, LF, U+2029 and two frame
// markers of its own, so a line holding one of them is kept in the document as
// U+0000 followed by a visible stand-in. U+0000 never occurs in a stored line,
// which makes the escape exact.

// The line as the document holds it: U+0000 dropped, the five characters escaped.
QString toDocument(const QString &line);

// The line a block of the document stands for.
QString fromDocument(QString blockText);
