/*
 * Computes powers modulo a number in 64-bit integers, from reading the operands out of text to
 * wording the result. modularPower splits the exponent into decimal digits and calls powerBySteps
 * twice for each digit. Products are reduced by truncatedRemainder, so a negative base can give a
 * negative result.
 */
#include "calculator/modular_power.h"

#include <array>

namespace quantum {

qint64 readNumber(const QString &text)
{
    const qsizetype length = qMin<qsizetype>(text.size(), 8);
    qint64 number = 0;
    qint64 weight = 1;
    // Runs from the last character back while the weight grows: "12/" gives -1 + 20 + 100 = 119,
    // and an empty text gives 0.
    for (qsizetype i = length - 1; i >= 0; --i) {
        const int c = text.at(i).unicode();
        const int digit = (c >= 47 && c <= 57) ? c - 48 : c % 10; // "/" is -1
        number += digit * weight;
        weight *= 10;
    }
    return number;
}

qint64 truncatedRemainder(qint64 dividend, qint64 divisor)
{
    return dividend % divisor; // C++ truncates, as the calculator's remainders do
}

qint64 powerBySteps(qint64 base, int exponent, qint64 modulus)
{
    qint64 x = 1;
    // The product is formed before it is reduced, so it must fit in 64 bits; with calculatorPrime
    // and an eight-digit base it stays below 5.7e15.
    for (int i = 0; i < exponent; ++i)
        x = truncatedRemainder(x * base, modulus);
    return x;
}

qint64 modularPower(qint64 base, qint64 exponent, qint64 modulus)
{
    // Decimal digits of the exponent, least significant first.
    std::array<int, 101> digit{};
    int digits = 0;
    for (qint64 a = exponent; a > 0;) {
        const qint64 d = truncatedRemainder(a, 10);
        digit[digits++] = int(d);
        a = (a - d) / 10;
    }

    qint64 power = 1;
    qint64 tenth = base; // runs through base, base^10, base^100, ...
    // For 3^12 mod 7, digit 2 gives power 2 and tenth becomes 3^10 mod 7 = 4; digit 1 then gives 2
    // * 4 mod 7 = 1.
    for (int i = 0; i < digits; ++i) {
        const qint64 x = powerBySteps(tenth, digit[i], modulus);
        tenth = powerBySteps(tenth, 10, modulus);
        power = truncatedRemainder(power * x, modulus);
    }
    return power;
}

QString powerSummary(qint64 base, qint64 exponent, qint64 result)
{
    return QStringLiteral("Basic %1 ^ %2 mod Prime %3 = %4")
        .arg(base)
        .arg(exponent)
        .arg(calculatorPrime)
        .arg(result);
}

QString powerExplanation()
{
    return QStringLiteral("Diffie-Hellman Algorithm \r\n"
                          "P,G,x,a,y,b,ka,kb;x=pow(G,a)%P;y=pow(G,b)%P;\r\n"
                          "ka=pow(y,a)%P;kb=pow(x,b)%P;ka=kb;// result.\r\n"
                          "P, G, x, a, y, b, ka, kb\r\n"
                          "x= pow(G,a) % P\r\n"
                          "y= pow(G,b) % \r\n"
                          "ka =  pow(y,a) % P\r\n"
                          "kb=pow(x,b) % P\r\n"
                          "\r\n");
}

} // namespace quantum
