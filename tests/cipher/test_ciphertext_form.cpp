/*
 * Checks how lines are told apart as ciphertext or plaintext, and which blanks are taken off a
 * line's ends. A line looks like ciphertext when all its units are 256 or above, or all are Base64
 * digits; a mixture of the two does not. holdsPlaintext applies this to a text line by line, while
 * withoutSurroundingBlanks works on a single line.
 */
#include "cipher/ciphertext_form.h"

#include <QTest>

using quantum::holdsPlaintext;
using quantum::looksLikeCiphertext;
using quantum::withoutSurroundingBlanks;

class TestCiphertextForm : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ciphertext");
        QTest::newRow("Proton: every unit 256 or above")
            << QString::fromUtf16(u"\u0416\u4E00\uFFFD\u0100") << true;
        QTest::newRow("Electron: all 64 Base64 digits")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/" << true;
        // Upper-case hexadecimal digits are Base64 digits too, so this form cannot be told from
        // the one above by its characters alone.
        QTest::newRow("Photon: upper-case hexadecimal") << "0123456789ABCDEF" << true;
        // The test sees only the form: a plain word without spaces or punctuation passes as
        // ciphertext.
        QTest::newRow("a word is Base64 too") << "Hello" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a space") << "Hello world" << false;
        QTest::newRow("Base64 padding") << "QUJD=" << false;
        QTest::newRow("URL-safe Base64") << "ab-_" << false;
        QTest::newRow("a unit below 256 among Proton's")
            << QString::fromUtf16(u"\u0416\u00FF\u4E00") << false;
        QTest::newRow("a unit above 255 among Base64 digits")
            << QString::fromUtf16(u"AB\u0416") << false;
        QTest::newRow("Latin-1 letters") << QString::fromUtf16(u"caf\u00E9") << false;
        QTest::newRow("a tab") << "AB\tCD" << false;
    }
    void lines()
    {
        QFETCH(QString, line);
        QFETCH(bool, ciphertext);
        QCOMPARE(looksLikeCiphertext(line), ciphertext);
    }

    // One line that is not empty and does not look like ciphertext makes the whole text plaintext,
    // wherever it stands. Empty lines are passed over, although looksLikeCiphertext is false for
    // them.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plaintext");
        QTest::newRow("ciphertext of every mode")
            << QString::fromUtf16(u"\u0416\u4E00\nAbc+/9\n0F1E") << false;
        QTest::newRow("empty lines do not count") << "\n\nAbc\n\n" << false;
        QTest::newRow("no text") << "" << false;
        QTest::newRow("one plain line among ciphertext") << "Abc\nnot cipher\n0F" << true;
        QTest::newRow("a plain last line") << "Abc\n0F\nx y" << true;
        // The space is not stripped first: this line is not empty, so it counts as plaintext.
        QTest::newRow("a line of one space") << "Abc\n \n" << true;
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(bool, plaintext);
        QCOMPARE(holdsPlaintext(text), plaintext);
    }

    // Only the space, the tab and U+00A0 count as blanks, and only at the ends. QString::trimmed()
    // would fail the last row, since it also removes U+2003, U+3000, carriage returns and U+2028.
    void surroundingBlanks_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("read");
        QTest::newRow("spaces, tabs and no-break spaces around")
            << QString::fromUtf16(u" \t\u00A0Abc+/9\u00A0\t ") << "Abc+/9";
        QTest::newRow("blanks inside stay")
            << QString::fromUtf16(u" AB \t\u00A0CD ") << QString::fromUtf16(u"AB \t\u00A0CD");
        QTest::newRow("only blanks") << QString::fromUtf16(u"\u00A0 \t") << "";
        QTest::newRow("nothing to take away") << "0F1E"
                                              << "0F1E";
        QTest::newRow("other spaces and line breaks are no blanks")
            << QString::fromUtf16(u"\u2003\u3000AB\r\u2028")
            << QString::fromUtf16(u"\u2003\u3000AB\r\u2028");
    }
    void surroundingBlanks()
    {
        QFETCH(QString, line);
        QFETCH(QString, read);
        // The result is converted to a QString so that both sides of the comparison have the same
        // type.
        QCOMPARE(withoutSurroundingBlanks(line).toString(), read);
    }
};

QTEST_GUILESS_MAIN(TestCiphertextForm)
#include "test_ciphertext_form.moc"
