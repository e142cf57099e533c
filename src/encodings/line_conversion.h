#pragma once

#include "text/line_arena.h"

#include <QStringList>

#include <optional>

namespace quantum {

// A whole-text conversion's result: the lines as the text area stores them,
// and the code units read (of every line) and written (of the converted lines).
struct Conversion {
    QStringList lines;
    qint64 unitsRead = 0;
    qint64 unitsWritten = 0;
};

// The frame every whole-text conversion shares. `convert` writes the new
// line with the arena and returns it, already as the text area stores it, or
// returns nothing when it does not take the line, which is then kept as it was.
template <typename Convert> Conversion convertLines(const QStringList &lines, Convert convert)
{
    Conversion result;
    LineArena arena;
    result.lines.reserve(lines.size());
    for (const QString &line : lines) {
        result.unitsRead += line.size();
        std::optional<QString> converted = convert(line, arena);
        if (converted) {
            result.unitsWritten += converted->size();
            result.lines.append(std::move(*converted));
        } else {
            result.lines.append(line);
        }
    }
    return result;
}

inline const char16_t *codeUnits(const QString &s)
{
    return reinterpret_cast<const char16_t *>(s.constData());
}

} // namespace quantum
