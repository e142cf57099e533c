/*
 * Checks the language tables: which codes have a row, which palette and keyboard number each row
 * asks for, which characters the keyboard sets and fills hold, and which texts the start-up shows.
 * Qt Test calls a slot with a _data partner once for each row named there, and the other slots
 * once. The slots share no state, so one can be run without the others. The expected codes, counts
 * and texts are written out here, so a change to a table has to be made here as well.
 */
#include "languages/interface_texts.h"
#include "languages/palette.h"
#include "languages/start_texts.h"

#include <QTest>

using namespace quantum;

namespace {

QString unit(char16_t c)
{
    return QString(QChar(c));
}

// Every item of `items` from `first` on is the next code point of first..last.
bool holdsRange(const QStringList &items, qsizetype from, char16_t first, char16_t last)
{
    // Tested first because QStringList::at() needs a valid index. For '0' to 'z' the range is 0x7A
    // - 0x30 + 1 = 75 items.
    if (items.size() - from < qsizetype(last - first + 1))
        return false;
    // last must stay below 0xFFFF: c is 16 bits wide and would wrap to 0 there, so the loop would
    // not end.
    for (char16_t c = first; c <= last; ++c)
        if (items.at(from + (c - first)) != unit(c))
            return false;
    return true;
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

private slots:
    void twentyCodesInTableOrder()
    {
        const QStringList codes{"en", "tu", "ru", "de", "fr", "sp", "jp", "hi", "ar", "zh",
                                "ka", "bg", "uk", "el", "fa", "hy", "ro", "it", "pt", "he"};
        QCOMPARE(languageCodes(), codes);
        for (const QString &code : codes) {
            const std::optional<Language> row = language(code);
            // A failed QVERIFY2 leaves the slot, so row is read below only when it holds a value.
            QVERIFY2(row, qPrintable(code));
            QCOMPARE(row->code, code);
            // Only en, tu and ru leave the check box to the start-up.
            const bool setsCheckBox = code != "en" && code != "tu" && code != "ru";
            QCOMPARE(row->texts.size(), setsCheckBox ? 13 : 12);
        }
    }

    void unknownCodesHaveNoRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("upper case") << "EN";
        // The start texts know Portuguese as "po" while this table has it as "pt", so a key of one
        // lookup does not serve the other.
        QTest::newRow("Portuguese as the start-up keys it") << "po";
        QTest::newRow("empty") << "";
        QTest::newRow("code with a trailing space") << "en ";
    }
    void unknownCodesHaveNoRow()
    {
        QFETCH(QString, code);
        QVERIFY(!language(code));
    }

    void paletteOfEachLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<PaletteFill>("fill");
        QTest::addColumn<int>("keyboard");
        // The default 0 is for rows whose fill uses no keyboard number; the slot does not compare
        // the number for them.
        const auto row = [](const char *code, PaletteFill fill, int keyboard = 0) {
            QTest::newRow(code) << QString::fromLatin1(code) << fill << keyboard;
        };
        for (const char *code : {"en", "fr", "zh", "el", "fa", "hy", "ro", "it", "he"})
            row(code, PaletteFill::Keyboard, 0);
        row("tu", PaletteFill::Keyboard, 1);
        for (const char *code : {"ru", "bg", "uk"})
            row(code, PaletteFill::Keyboard, 2);
        // sp and ka ask for the same set, the one with the two extra Spanish letters.
        row("sp", PaletteFill::Keyboard, 3);
        row("ka", PaletteFill::Keyboard, 3);
        row("de", PaletteFill::Keyboard, 5);
        row("jp", PaletteFill::AppendHiragana);
        row("hi", PaletteFill::AppendTelugu);
        row("ar", PaletteFill::ReplaceArabic);
        row("pt", PaletteFill::Unchanged);
    }
    void paletteOfEachLanguage()
    {
        QFETCH(QString, code);
        QFETCH(PaletteFill, fill);
        QFETCH(int, keyboard);
        const std::optional<Language> row = language(code);
        QVERIFY(row);
        QCOMPARE(row->palette, fill);
        if (fill == PaletteFill::Keyboard)
            QCOMPARE(row->keyboard, keyboard);
    }

    void promptWordsAreExact()
    {
        const QStringList words = promptWords();
        // The last loop looks up the prompts of nineteen codes in these eighteen words, so at
        // least two languages share a prompt.
        QCOMPARE(words.size(), 18);
        QCOMPARE(words.first(), QString::fromUtf16(u"Пароль"));
        QCOMPARE(words.last(), QString::fromUtf16(u"Şifre"));
        // The match covers the whole string: the Chinese word counts with its trailing space and
        // must be missing without it.
        QVERIFY(words.contains(QString::fromUtf16(u"密码 ")));
        QVERIFY(!words.contains(QString::fromUtf16(u"密码")));
        QVERIFY(words.contains(QStringLiteral("Parola dordine")));
        // "Password" counts only while the language is English, which the form checks itself.
        QVERIFY(!words.contains(QStringLiteral("Password")));
        // Every language's prompt but English is in the list.
        for (const QString &code : languageCodes())
            if (code != "en")
                QVERIFY2(words.contains(language(code)->texts.at(6)), qPrintable(code));
    }

    void keyboardSets_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("extra"); // the letters after the base range
        QTest::newRow("0, Latin") << 0 << QString();
        QTest::newRow("1, Turkish")
            << 1
            << QString::fromUtf16(u"\u011E\u011F\u0131\u0130\u00D6\u00F6\u015E\u015F\u00DC\u00FC");
        QTest::newRow("3, Spanish") << 3 << QString::fromUtf16(u"\u00D1\u00F1");
        QTest::newRow("5, German")
            << 5 << QString::fromUtf16(u"\u00C4\u00E4\u00D6\u00F6\u00DC\u00FC\u1E9E\u00DF");
    }
    void keyboardSets()
    {
        QFETCH(int, x);
        QFETCH(QString, extra);
        const QStringList items = keyboardSet(x);
        // The space and the 75 characters '0' to 'z' make 76 items. The extra letters bring set 1
        // to 86, set 3 to 78 and set 5 to 84.
        QCOMPARE(items.size(), 76 + extra.size());
        QCOMPARE(items.first(), QStringLiteral(" "));
        QVERIFY(holdsRange(items, 1, u'0', u'z'));
        QCOMPARE(items.mid(76).join(QString()), extra);
    }

    // The space, the eleven characters '0' to ':' and 32 letter pairs make 76 items, so the pairs
    // start at index 12. Ёё takes the place after Дд, at 22 and 23, and Жж follows at 24.
    void cyrillicSetPairsCapitalsWithSmallLetters()
    {
        const QStringList items = keyboardSet(2);
        QCOMPARE(items.size(), 76);
        QCOMPARE(items.first(), QStringLiteral(" "));
        QVERIFY(holdsRange(items, 1, u'0', u':'));
        QCOMPARE(items.mid(12, 12).join(QString()), QString::fromUtf16(u"АаБбВвГгДдЁё"));
        QCOMPARE(items.mid(24, 4).join(QString()), QString::fromUtf16(u"ЖжЗз"));
        QCOMPARE(items.mid(74).join(QString()), QString::fromUtf16(u"Яя"));
        // The letter Е is left out in both sizes, which is why there are 32 pairs for an alphabet
        // of 33. The third check shows that the Latin letters of the other sets are absent.
        QVERIFY(!items.contains(QString::fromUtf16(u"Е")));
        QVERIFY(!items.contains(QString::fromUtf16(u"е")));
        QVERIFY(!items.contains(QStringLiteral("a")));
    }

    void otherKeyboardNumbersHaveNoSet()
    {
        // 4 is the gap in the numbers that have a set, 0 to 3 and 5; -1 and 6 lie just outside
        // them.
        for (int x : {-1, 4, 6, 255})
            QVERIFY2(keyboardSet(x).isEmpty(), qPrintable(QString::number(x)));
    }

    void fillsOfJapaneseHindiArabic()
    {
        const QStringList hiragana = hiraganaFill();
        // Ten digits and the 61 code points 0x304B to 0x3087.
        QCOMPARE(hiragana.size(), 71);
        QVERIFY(holdsRange(hiragana, 0, u'0', u'9'));
        QVERIFY(holdsRange(hiragana, 10, 0x304B, 0x3087));

        const QStringList telugu = teluguFill();
        // Ten digits and the 95 code points 0x0C05 to 0x0C63.
        QCOMPARE(telugu.size(), 105);
        QVERIFY(holdsRange(telugu, 0, u'0', u'9'));
        QVERIFY(holdsRange(telugu, 10, 0x0C05, 0x0C63));

        const QStringList arabic = arabicFill();
        // This fill alone of the three begins with a space: 1 + 10 + 98 code points make 109.
        QCOMPARE(arabic.size(), 109);
        QCOMPARE(arabic.first(), QStringLiteral(" "));
        QVERIFY(holdsRange(arabic, 1, u'0', u'9'));
        QVERIFY(holdsRange(arabic, 11, 0xFE8E, 0xFEEF));
    }

    void everyPaletteItemIsOneCodeUnit()
    {
        QStringList all = hiraganaFill() + teluguFill() + arabicFill();
        for (int x : {0, 1, 2, 3, 5})
            all += keyboardSet(x);
        // size() counts UTF-16 units, so a character beyond 0xFFFF, or a letter with a separate
        // accent, would show up as 2.
        for (const QString &item : all)
            QCOMPARE(item.size(), 1);
    }

    void startTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantumCaption");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("English, ends in a space")
            << "en" << QString::fromUtf16(u"\U0001F1FA\U0001F1F8 Quantum")
            << "Virtual quantum machine : ";
        QTest::newRow("Turkish") << "tu" << QString::fromUtf16(u"\U0001F1F9\U0001F1F7 Kuantum")
                                 << "Sanal kuantum makinesi:";
        QTest::newRow("Russian") << "ru" << QString::fromUtf16(u"\U0001F1F7\U0001F1FA квант")
                                 << QString::fromUtf16(u"Виртуальная квантовая машина:");
        // From here on the caption is expected to be empty. QCOMPARE treats a null and an empty
        // QString as equal, so either passes.
        QTest::newRow("German, caption left to applyLanguage")
            << "de" << QString() << "Virtuelle Quantenmaschine:";
        QTest::newRow("Japanese, full-width colon")
            << "jp" << QString() << QString::fromUtf16(u"仮想量子機械\uFF1A");
        QTest::newRow("Chinese, full-width colon")
            << "zh" << QString() << QString::fromUtf16(u"虚拟量子机\uFF1A");
        QTest::newRow("Armenian, full stop")
            << "hy" << QString() << QString::fromUtf16(u"Վիրտուալ քվանտային մեքենա.");
        QTest::newRow("Portuguese keyed po")
            << "po" << QString() << QString::fromUtf16(u"Máquina quântica virtual:");
    }
    void startTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantumCaption);
        QFETCH(QString, greeting);
        // The slot has the same name as the function under test and hides it, so the call needs
        // the namespace.
        const std::optional<StartTexts> texts = quantum::startTexts(code);
        QVERIFY(texts);
        QCOMPARE(texts->quantumCaption, quantumCaption);
        QCOMPARE(texts->greeting, greeting);
    }

    void startTextsCoverTheLanguagesWithPortugueseAsPo()
    {
        // code is a copy because the loop rewrites "pt" to the key the start texts use.
        for (QString code : languageCodes()) {
            if (code == "pt")
                code = "po";
            const std::optional<StartTexts> texts = quantum::startTexts(code);
            QVERIFY2(texts, qPrintable(code));
            // Only the English greeting is followed by a space before the date.
            QCOMPARE(texts->greeting.endsWith(u' '), code == "en");
        }
        QVERIFY(!quantum::startTexts("pt"));
    }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "test_languages.moc"
