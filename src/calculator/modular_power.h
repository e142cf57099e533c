#pragma once

#include <QString>
#include <QtGlobal>

namespace quantum {

// The fixed prime modulus of the calculator.
constexpr qint64 calculatorPrime = 56789123;

// A text read as a number: each of its first eight characters is one decimal
// digit, "/" counting as -1 and any other character as its code mod 10.
qint64 readNumber(const QString &text);

// The remainder with the sign of the dividend:
// dividend - divisor * trunc(dividend / divisor).
qint64 truncatedRemainder(qint64 dividend, qint64 divisor);

// base to the power exponent by repeated multiplication, reduced by modulus
// after every step; 1 when exponent is 0 or negative. For the small exponents
// modularPower uses.
qint64 powerBySteps(qint64 base, int exponent, qint64 modulus);

// base to the power exponent, reduced by modulus, one decimal digit of the
// exponent at a time; 1 when exponent is 0 or negative.
qint64 modularPower(qint64 base, qint64 exponent, qint64 modulus);

// "Basic b ^ e mod Prime 56789123 = r", the status line after a computation.
QString powerSummary(qint64 base, qint64 exponent, qint64 result);

// The explanation shown before the status text on the first computation of a
// run: eight lines and an empty one, each ended by CR LF.
QString powerExplanation();

} // namespace quantum
