#pragma once

#include <QString>

#include <optional>

namespace quantum {

// What the start-up applies after dili for its language: the caption of the "Quantum" check box
// (empty where dili sets it) and the greeting that the status line shows before the date.
// Portuguese is keyed "po" here, unlike dili's "pt".
struct StartTexts {
    QString quantumCaption;
    QString greeting;
};

std::optional<StartTexts> startTexts(const QString &code);

} // namespace quantum
