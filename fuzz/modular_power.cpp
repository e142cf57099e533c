// The calculator on arbitrary texts: readNumber stays within its range and reads
// only eight characters, and modularPower gives the modular power that a plain
// square-and-multiply in 128 bits gives.

#include "fuzz_input.h"

#include "calculator/modular_power.h"

namespace {

using namespace quantum;

// The calculator's remainders truncate, so every partial product keeps the
// sign of the power: the magnitude is |base|^exponent mod m, negative when a
// negative base is raised to an odd power.
qint64 referencePower(qint64 base, qint64 exponent, qint64 m)
{
    if (exponent <= 0)
        return 1;
    __int128 result = 1;
    __int128 square = (base < 0 ? -__int128(base) : __int128(base)) % m;
    for (qint64 e = exponent; e > 0; e /= 2) {
        if (e % 2)
            result = result * square % m;
        square = square * square % m;
    }
    return qint64(base < 0 && exponent % 2 ? -result : result);
}

} // namespace

// The first line is the base box's text, the second the exponent box's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList texts = fuzz::linesFromBytes(data, size);
    const QString baseText = texts.value(0);
    const QString exponentText = texts.value(1);

    const qint64 base = readNumber(baseText);
    const qint64 exponent = readNumber(exponentText);
    for (const qint64 value : {base, exponent})
        fuzz::check(value >= -11111111 && value <= 99999999, "readNumber stays in its range");
    fuzz::check(readNumber(baseText.left(8)) == base, "readNumber reads only eight characters",
                baseText);

    const qint64 result = modularPower(base, exponent, calculatorPrime);
    fuzz::check(result == referencePower(base, exponent, calculatorPrime),
                "modularPower gives the modular power", exponentText);
    return 0;
}
