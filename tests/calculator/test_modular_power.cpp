/*
 * Checks the calculator's number work from end to end: text to number, signed remainder, power by
 * two routines, and the texts shown with a result. Qt Test runs each private slot as a test, and a
 * slot ending in _data first fills the rows that its namesake then fetches one at a time. The
 * expected powers are remainders by calculatorPrime, 56789123, and keep the sign of the dividend,
 * so a negative base can give a negative result.
 */
#include "calculator/modular_power.h"

#include <QTest>

using namespace quantum;

class TestModularPower : public QObject {
    Q_OBJECT

private slots:
    // Each character gives one digit, and the digits are added up by decimal place. F, i, l and e
    // have the codes 70, 105, 108 and 101, so they give 0, 5, 8 and 1, together 581. A digit of
    // minus one lowers the sum: "/5" is -1 * 10 + 5 = -5.
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("digits") << "1024" << qint64(1024);
        QTest::newRow("File: letters count their code mod 10") << "File" << qint64(581);
        QTest::newRow("abc") << "abc" << qint64(789);
        QTest::newRow("only the first eight characters") << "123456789" << qint64(12345678);
        QTest::newRow("slash is minus one") << "/" << qint64(-1);
        QTest::newRow("slash in the tens") << "/5" << qint64(-5);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("largest") << "99999999" << qint64(99999999);
        QTest::newRow("smallest") << "////////" << qint64(-11111111);
        QTest::newRow("space and colon") << " :" << qint64(28); // 32 mod 10, then 58 - 48
        QTest::newRow("surrogate pair: two code units")
            << QString::fromUtf16(u"\U0001F600") << qint64(72); // 0xD83D = 55357, 0xDE00 = 56832
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        // The quantum:: is needed: inside the class a plain readNumber would find this slot, which
        // takes no argument, instead of the function under test.
        QCOMPARE(quantum::readNumber(text), number);
    }

    // Division rounds toward zero, so -7 is -2 * 3 - 1 and leaves -1, where a modulus that is
    // never negative would give 2. The sign of the divisor has no effect: 7 is -2 * -3 + 1.
    void remainderTakesTheSignOfTheDividend()
    {
        QCOMPARE(truncatedRemainder(7, 3), qint64(1));
        QCOMPARE(truncatedRemainder(-7, 3), qint64(-1));
        QCOMPARE(truncatedRemainder(7, -3), qint64(1));
        QCOMPARE(truncatedRemainder(-56789123, calculatorPrime), qint64(0));
    }

    void powerBySteps_data()
    {
        QTest::addColumn<qint64>("base");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<qint64>("power");
        QTest::newRow("2^10") << qint64(2) << 10 << qint64(1024);
        QTest::newRow("zero exponent") << qint64(5) << 0 << qint64(1);
        QTest::newRow("negative exponent") << qint64(5) << -3 << qint64(1);
        QTest::newRow("negative base") << qint64(-5) << 3 << qint64(-125);
        // The full power has 80 decimal digits, far beyond qint64, so this row passes only if the
        // product is reduced along the way.
        QTest::newRow("reduced at every step") << qint64(99999999) << 10 << qint64(22421087);
    }
    void powerBySteps()
    {
        QFETCH(qint64, base);
        QFETCH(int, exponent);
        QFETCH(qint64, power);
        QCOMPARE(quantum::powerBySteps(base, exponent, calculatorPrime), power);
    }

    // Here the exponent is a qint64 and may have eight digits. Rows that also occur in
    // powerBySteps_data, such as 2^10 and -5^3, expect the same values, so both routines must
    // agree on them.
    void modularPower_data()
    {
        QTest::addColumn<qint64>("base");
        QTest::addColumn<qint64>("exponent");
        QTest::addColumn<qint64>("power");
        QTest::newRow("2^10") << qint64(2) << qint64(10) << qint64(1024);
        QTest::newRow("2^100") << qint64(2) << qint64(100) << qint64(55623676);
        QTest::newRow("3^5") << qint64(3) << qint64(5) << qint64(243);
        // The operands are what readNumber makes of "File" and "abc".
        QTest::newRow("File ^ abc") << qint64(581) << qint64(789) << qint64(16223966);
        QTest::newRow("exponent 0") << qint64(581) << qint64(0) << qint64(1);
        QTest::newRow("negative exponent") << qint64(2) << qint64(-5) << qint64(1);
        QTest::newRow("-1 ^ 1") << qint64(-1) << qint64(1) << qint64(-1);
        QTest::newRow("-1 ^ 2") << qint64(-1) << qint64(2) << qint64(1);
        QTest::newRow("-5 ^ 3") << qint64(-5) << qint64(3) << qint64(-125);
        QTest::newRow("the prime itself") << qint64(56789123) << qint64(7) << qint64(0);
        QTest::newRow("largest operands")
            << qint64(99999999) << qint64(99999999) << qint64(21949413);
        QTest::newRow("eight digits") << qint64(12345678) << qint64(12345678) << qint64(40489127);
    }
    void modularPower()
    {
        QFETCH(qint64, base);
        QFETCH(qint64, exponent);
        QFETCH(qint64, power);
        QCOMPARE(quantum::modularPower(base, exponent, calculatorPrime), power);
    }

    void texts()
    {
        // The prime is not an argument, yet it must appear in the text.
        QCOMPARE(powerSummary(2, 10, 1024), "Basic 2 ^ 10 mod Prime 56789123 = 1024");
        QCOMPARE(powerSummary(-5, 3, -125), "Basic -5 ^ 3 mod Prime 56789123 = -125");
        QCOMPARE(powerExplanation(), "Diffie-Hellman Algorithm \r\n"
                                     "P,G,x,a,y,b,ka,kb;x=pow(G,a)%P;y=pow(G,b)%P;\r\n"
                                     "ka=pow(y,a)%P;kb=pow(x,b)%P;ka=kb;// result.\r\n"
                                     "P, G, x, a, y, b, ka, kb\r\n"
                                     "x= pow(G,a) % P\r\n"
                                     "y= pow(G,b) % \r\n"
                                     "ka =  pow(y,a) % P\r\n"
                                     "kb=pow(x,b) % P\r\n"
                                     "\r\n");
    }
};

QTEST_GUILESS_MAIN(TestModularPower)
#include "test_modular_power.moc"
