#pragma once

#include <QString>
#include <QtGlobal>

namespace quantum {

// The fixed prime modulus of the calculator.
constexpr qint64 calculatorPrime = 56789123;

// A text read as a number: each of its first eight characters is one decimal
// digit, "/" counting as -1 and any other character as its code mod 10.
qint64 onluk(const QString &tem);

// The remainder with the sign of the dividend: sayi - modkal * trunc(sayi / modkal).
qint64 kalan(qint64 sayi, qint64 modkal);

// taban to the power ust by repeated multiplication, reduced by modkal after
// every step; 1 when ust is 0 or negative. For the small exponents modushep uses.
qint64 modus(qint64 taban, int ust, qint64 modkal);

// taban to the power sayi, reduced by modkalan, one decimal digit of the
// exponent at a time; 1 when sayi is 0 or negative.
qint64 modushep(qint64 taban, qint64 sayi, qint64 modkalan);

// "Basic b ^ e mod Prime 56789123 = r", the status line after a computation.
QString powerSummary(qint64 base, qint64 exponent, qint64 result);

// The explanation shown before the status text on the first computation of a
// run: eight lines and an empty one, each ended by CR LF.
QString powerExplanation();

} // namespace quantum
