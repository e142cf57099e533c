#include "calculator/modular_power.h"

#include <array>

namespace quantum {

qint64 onluk(const QString &tem)
{
    const qsizetype l = qMin<qsizetype>(tem.size(), 8);
    qint64 s = 0;
    qint64 k = 1;
    for (qsizetype i = l - 1; i >= 0; --i) {
        const int a = tem.at(i).unicode();
        const int digit = (a >= 47 && a <= 57) ? a - 48 : a % 10; // "/" is -1
        s += digit * k;
        k *= 10;
    }
    return s;
}

qint64 kalan(qint64 sayi, qint64 modkal)
{
    return sayi % modkal; // C++ truncates, as the calculator's remainders do
}

qint64 modus(qint64 taban, int ust, qint64 modkal)
{
    qint64 x = 1;
    for (int i = 0; i < ust; ++i)
        x = kalan(x * taban, modkal);
    return x;
}

qint64 modushep(qint64 taban, qint64 sayi, qint64 modkalan)
{
    // Decimal digits of the exponent, least significant first.
    std::array<int, 101> usbas{};
    int digits = 0;
    for (qint64 a = sayi; a > 0;) {
        const qint64 d = kalan(a, 10);
        usbas[digits++] = int(d);
        a = (a - d) / 10;
    }

    qint64 v = 1;
    qint64 t = taban; // runs through taban, taban^10, taban^100, ...
    for (int i = 0; i < digits; ++i) {
        const qint64 x = modus(t, usbas[i], modkalan);
        t = modus(t, 10, modkalan);
        v = kalan(v * x, modkalan);
    }
    return v;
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
