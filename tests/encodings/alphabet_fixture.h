#pragma once

#include <QRandomGenerator>
#include <QtDebug>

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
