#pragma once

#include "cipher/alphabets.h"
#include "cipher/working_state.h"

#include <QRandomGenerator>
#include <QtDebug>

#include <memory>

// A working state with its alphabets built, as after start-up.
inline std::unique_ptr<quantum::WorkingState> builtState()
{
    auto s = std::make_unique<quantum::WorkingState>();
    quantum::bak(*s);
    quantum::foton(*s);
    return s;
}

// Random round trips start from a printed seed; QUANTUM_TEST_SEED replays one.
inline QRandomGenerator seededGenerator()
{
    bool ok = false;
    quint32 seed = qEnvironmentVariableIntValue("QUANTUM_TEST_SEED", &ok);
    if (!ok)
        seed = 20240305;
    qInfo("random seed %u (set QUANTUM_TEST_SEED to replay another)", seed);
    return QRandomGenerator(seed);
}
