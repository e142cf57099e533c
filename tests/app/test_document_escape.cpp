#include "app/document_escape.h"

#include <QTest>

// The escape that lets a line hold characters the document would split it at.
class TestDocumentEscape : public QObject {
    Q_OBJECT

private slots:
    void lineComesBackWithoutNul_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("back"); // the line as stored: without U+0000
        QTest::newRow("plain text") << "hello"
                                    << "hello";
        QTest::newRow("every character the document splits at")
            << QString::fromUtf16(u"1\r2\n3\u20294\uFDD05\uFDD16")
            << QString::fromUtf16(u"1\r2\n3\u20294\uFDD05\uFDD16");
        QTest::newRow("the stand-ins themselves")
            << QString::fromUtf16(u"\u240A\u240D\u00B6\u2E22")
            << QString::fromUtf16(u"\u240A\u240D\u00B6\u2E22");
        // The explicit length 4 keeps both U+0000 in the input, since a conversion without a
        // length would stop at the first one.
        QTest::newRow("U+0000 dropped") << QStringView(u"a\u0000b\u0000", 4).toString() << "ab";
        QTest::newRow("U+0000 before a stand-in")
            << QStringView(u"\u0000\u240A", 2).toString() << QString::fromUtf16(u"\u240A");
        QTest::newRow("last character escaped") << QString::fromUtf16(u"end\r") << "end\r";
    }
    void lineComesBackWithoutNul()
    {
        QFETCH(QString, line);
        QFETCH(QString, back);
        const QString document = toDocument(line);
        for (QChar c : document)
            QVERIFY(c != u'\n' && c != u'\r' && c != u'\u2029' && c != u'\uFDD0' && c != u'\uFDD1');
        QCOMPARE(fromDocument(document), back);
    }

    void linesWithoutThoseCharactersAreNotCopied()
    {
        const QString line = QString::number(12345) + QStringLiteral(" nothing to escape");
        // isSharedWith() compares the data, not the text, so an equal copy would fail here.
        QVERIFY(toDocument(line).isSharedWith(line));
    }
};

QTEST_GUILESS_MAIN(TestDocumentEscape)
#include "test_document_escape.moc"
