#pragma once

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

// The frame every whole-text conversion shares. `convert` returns the new
// line, already as the text area stores it, or nothing when it does not take
// the line, which is then kept as it was.
template <typename Convert> Conversion convertLines(const QStringList &lines, Convert convert)
{
    Conversion result;
    result.lines.reserve(lines.size());
    for (const QString &line : lines) {
        result.unitsRead += line.size();
        std::optional<QString> converted = convert(line);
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

inline char16_t *codeUnits(QString &s)
{
    return reinterpret_cast<char16_t *>(s.data());
}

} // namespace quantum
