#pragma once

#include "app/text_lines.h"

#include <QTest>

// How a failed comparison of places in the text prints them.
inline char *toString(const TextPosition &position)
{
    return QTest::toString(
        QStringLiteral("line %1, column %2").arg(position.line).arg(position.column));
}
