#pragma once

#include <QString>

#include <optional>

namespace quantum {

// What the start-up applies after the language's texts: the caption of the "Quantum" check box
// (empty where the language's texts set it) and the greeting that the status line shows before the
// date. Portuguese is keyed "po" here, unlike the language table's "pt".
struct StartTexts {
    QString quantumCaption;
    QString greeting;
};

std::optional<StartTexts> startTexts(const QString &code);

} // namespace quantum
