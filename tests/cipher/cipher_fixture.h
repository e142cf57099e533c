#pragma once

#include "cipher/cipher_state.h"
#include "cipher/instructions.h"

#include <QCoreApplication>

#include <QString>
#include <QTest>
#include <QtGlobal>

#include <cstdio>
#include <random>

// What the cipher suites share: a cipher state as start-up leaves it, a
// replayable random seed and random text.
namespace fixture {

// With a fixed clock, so that every run draws the same noise.
inline quantum::CipherState startedState()
{
    quantum::CipherState s;
    s.clock = [] { return quantum::Moment{46000, 0.4321}; };
    return s;
}

// The seed of the random cases: QUANTUM_TEST_SEED when set, otherwise a new
// one, printed so that a failure can be replayed.
inline std::uint32_t seed()
{
    static const std::uint32_t value = [] {
        bool ok = false;
        const auto fromEnvironment = qEnvironmentVariable("QUANTUM_TEST_SEED").toUInt(&ok);
        const std::uint32_t chosen = ok ? fromEnvironment : std::random_device{}();
        qInfo("random cases use QUANTUM_TEST_SEED=%u", chosen);
        return chosen;
    }();
    return value;
}

// Random text of `length` code units drawn from `alphabet`.
inline QString textFrom(std::mt19937 &random, int length, const QString &alphabet)
{
    QString text;
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    while (text.size() < length)
        text += alphabet.at(pick(random));
    return text;
}

// Random text of about `length` code units (one more when it ends in a pair)
// that mixes what breaks careless ciphers: controls and tabs, U+00A0, U+FEFF,
// U+FFFD and the rest of U+FDE8..U+FFFF, line and paragraph separators, any
// BMP character and surrogate pairs. Never U+0000, which no line holds.
inline QString mixedText(std::mt19937 &random, int length)
{
    static const char16_t specials[] = {u'\t',  0x00A0, 0xFEFF, 0xFFFD, 0xFFFF, 0xFDE8,
                                        0x2028, 0x2029, u'\r',  u'\n',  0x0001, 0x001F};
    auto draw = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    QString text;
    while (text.size() < length) {
        switch (draw(0, 5)) {
        case 0:
            text += QChar(char16_t(draw(0x20, 0x7E)));
            break;
        case 1:
            text += QChar(char16_t(draw(1, 0xFF)));
            break;
        case 2:
            text += QChar(specials[draw(0, std::size(specials) - 1)]);
            break;
        case 3:
            text += QChar(char16_t(draw(0xFDE8, 0xFFFF)));
            break;
        case 4: {
            const int c = draw(0x100, 0xFFFF);
            text += QChar(char16_t(c >= 0xD800 && c < 0xE000 ? c - 0x800 : c));
            break;
        }
        default: {
            const char32_t c = char32_t(draw(0x10000, 0x10FFFF));
            text += QString::fromUcs4(&c, 1);
        }
        }
    }
    return text;
}

} // namespace fixture

// Skips the test (or the row) when this processor lacks the instruction set.
#define SKIP_WITHOUT_INSTRUCTION_SET(set)                                                          \
    do {                                                                                           \
        if (!quantum::processorHas(set))                                                           \
            QSKIP(qPrintable(QStringLiteral("this processor has no %1")                            \
                                 .arg(QLatin1StringView(quantum::nameOf(set)))));                  \
    } while (false)

// The main of a cipher suite. CTest runs it once per instruction set
// (QUANTUM_INSTRUCTIONS); for a set this processor lacks it says so and
// returns 77, which CTest counts as skipped.
#define CIPHER_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        if (const auto set = quantum::requestedInstructionSet();                                   \
            set && !quantum::processorHas(*set)) {                                                 \
            std::printf("SKIP: this processor has no %s\n", quantum::nameOf(*set));                \
            return 77;                                                                             \
        }                                                                                          \
        QCoreApplication app(argc, argv);                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
