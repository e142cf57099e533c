#pragma once

#include "cipher/working_state.h"

#include <QStringList>

#include <optional>

namespace quantum {

// The frame every memo-wide conversion shares. `convert` returns the new line,
// already as the memo stores it, or nothing when it does not take the line,
// which is then kept as it was. karsayg counts every code unit read, karsayc
// only those of the converted lines.
template <typename Convert>
QStringList convertLines(WorkingState &s, const QStringList &lines, Convert convert)
{
    s.karsayg = 0;
    s.karsayc = 0;
    QStringList result;
    result.reserve(lines.size());
    for (const QString &line : lines) {
        s.karsayg += line.size();
        std::optional<QString> converted = convert(line);
        if (converted) {
            s.karsayc += converted->size();
            result.append(std::move(*converted));
        } else {
            result.append(line);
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
