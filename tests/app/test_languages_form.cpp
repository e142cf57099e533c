/*
 * Checks through Qt Test how the main window reacts to a language code, to its palette list and to
 * entering its input boxes. Small helpers read captions and palette items into string lists and
 * turn a row number into a real mouse click. The tests build their own MainWindow, so a data row
 * starts from start-up state, and they drive it by direct calls or by focus and mouse events.
 * State that carries from step to step lives in that window: the palette's contents, the palette
 * target and the password box's text and masking. Tests that depend on real focus first show the
 * window and wait until it is active.
 */
#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/text_area.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <initializer_list>

namespace {

// Builds a one-character string from a single UTF-16 code unit, so it suits characters up to
// U+FFFF. A character beyond that needs two units, which is why the flag emoji are written as
// string literals instead.
QString unit(char16_t c)
{
    return QString(QChar(c));
}

// Copies the item texts in row order. The result is a snapshot, so a test can keep it, refill the
// palette and compare the two.
QStringList items(const ListBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

// The texts applyLanguage sets, in its order: copyButton, clearButton, pasteButton, openButton,
// saveButton, fileNameBox, passwordBox, encryptButton, decryptButton, protonButton..3, quantumBox.
QStringList captions(const MainWindow &form)
{
    // The comparison goes position by position, so this order and that of the rows in the language
    // table must change together. The two boxes are included because their prompt is held as
    // ordinary text, which applyLanguage overwrites.
    return {form.copyButton->text(),   form.clearButton->text(),    form.pasteButton->text(),
            form.openButton->text(),   form.saveButton->text(),     form.fileNameBox->text(),
            form.passwordBox->text(),  form.encryptButton->text(),  form.decryptButton->text(),
            form.protonButton->text(), form.electronButton->text(), form.photonButton->text(),
            form.quantumBox->text()};
}

// Clicks a row as a user would, so the window's own signal handling runs. The row must exist,
// because the item pointer is used without a check.
void clickItem(ListBox *list, int row)
{
    QListWidgetItem *item = list->item(row);
    // visualItemRect gives viewport coordinates, so a row outside the visible part would have a
    // centre that the click cannot reach. Scrolling has to come before the rectangle is read.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Finds the first row whose text matches exactly, including case, and gives -1 when there is none.
// Tests use it to click a character without depending on its place in the set.
int rowOf(const ListBox *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending. The column names and types declared there
// must match what QFETCH reads.
class TestLanguagesForm : public QObject {
    Q_OBJECT

private slots:
    void applyingALanguageSetsItsTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("texts");
        // Turns one language into a data row tagged with its code. The parameter is spelled as an
        // initializer_list so that a plain braced list of literals can be passed.
        const auto row = [](const char *code, std::initializer_list<const char16_t *> given) {
            QStringList texts;
            for (const char16_t *t : given)
                texts.append(QString::fromUtf16(t));
            // A row with 12 texts gets the start-up caption as its 13th, so that it lines up with
            // the 13 entries from captions. For "en" the list ends with "Photon" and this adds the
            // check box text; "de" already brings 13 and is left alone.
            if (texts.size() == 12) // the check box keeps its start-up caption
                texts.append(QString::fromUtf16(u"\U0001F1FA\U0001F1F8 Quantum"));
            QTest::newRow(code) << QString::fromLatin1(code) << texts;
        };
        // clang-format off
        row("en", {u"Copy", u"Clear", u"Paste", u"Open", u"Save", u"File", u"Password", u"Encrypt", u"Dencrypt", u"Proton", u"Electron", u"Photon"});
        row("tu", {u"Kopyala", u"Sil", u"Yapıştir", u"Yükle", u"Kaydet", u"Dosya", u"Şifre", u"Şifrele", u"Şifreli aç", u"Proton", u"Elektron", u"Foton"});
        row("ru", {u"Копировать", u"Прозрачный", u"Вставить", u"Открытым", u"Сохранить", u"Файл", u"Пароль", u"Зашифровать", u"расшифровать", u"Протон", u"Электрон", u"Фотон"});
        // The rows from here on carry their own check box text as a 13th entry.
        row("de", {u"Kopieren", u"Löschen", u"Einfügen", u"Öffnen", u"Speichern", u"Datei", u"Passwort", u"Verschlüsseln", u"Entschlüsseln", u"Proton", u"Elektron", u"Photon", u"🇩🇪 Quantum"});
        row("fr", {u"Copier", u"Effacer", u"Coller", u"Ouvrir", u"Enregistrer", u"Fichier", u"Mot de passe", u"Crypter", u"Dencrypt", u"Proton", u"Électron", u"Photon", u"🇫🇷 Quantum"});
        row("sp", {u"Copiar", u"Borrar", u"Pegar", u"Abrir", u"Guardar", u"Archivo", u"Contraseña", u"Cifrar", u"Descifrar", u"Protón", u"Electrón", u"Fotón", u"🇪🇸 Cuántico"});
        // Spaces count in the comparison, so a leading one, as in the tenth text here, is part of
        // the expected caption.
        row("jp", {u"コピー", u"クリア", u"ペースト", u"開ける", u"保存する", u"ファイル", u"パスワード", u"暗号化", u"復号化", u" プロトン", u"電子", u"光子", u"🇯🇵 量子"});
        row("hi", {u"प्रतिलिपि", u"क्लियर", u"पेस्ट", u"खुला हुआ", u"सहेजें", u"फ़ाइल", u"पासवर्ड", u"एन्क्रिप्ट", u"डेन्क्रिप्ट", u"  प्रोटोन", u" इलेक्ट्रॉन", u" फोटोन", u"🇭🇺 मात्रा"});
        row("ar", {u"ينسخ", u"واضح", u"معجون", u"يحفظ", u"افتح", u"ملف", u"كلمه السر", u"تشفير", u"فك", u"   بروتون", u" إلكترون", u" الفوتون", u"🇪🇬 الكم"});
        row("zh", {u"复制", u"清除", u"粘贴", u"打开", u"保存", u"文件", u"密码 ", u"加密", u"解密", u"质子", u"电子", u" 光子", u"🇨🇳 量子"});
        row("ka", {u"კოპირება", u"წმინდა", u"პასტა", u"გახსენით", u"Გადარჩენა", u"ფაილი", u"პაროლი", u"დაშიფვრა", u"გაშიფვრა", u"პროტონი", u"ელექტრონი", u"ფოტონი", u"🇬🇪 კვანტური"});
        row("bg", {u"копие", u"Ясно", u"Поставете", u"Отвори", u"Запазете", u"Файл", u"парола", u"Шифроване", u"Декриптирайте", u"протон", u"електрон", u"фотон", u"🇧🇬 квантово"});
        row("uk", {u"Копія", u"Ясно", u"Вставити", u"Open", u"Зберегти", u"Файл", u"Пароль", u"Шифрувати", u"Розшифрувати", u"протон", u"Електрон", u"Photon", u"🇺🇦 квантовий"});
        row("el", {u"αντίγραφο", u"Σαφή", u"Επικόλληση", u"Ανοιξε", u"Αποθηκεύσετε", u"Αρχείο", u"Κωδικός πρόσβασης", u"Κρυπτογράφηση", u"Dencrypt", u"Πρωτόνιο", u"Ηλεκτρόνιο", u"Φωτόνιο", u"🇬🇷 Ποσοστό"});
        row("fa", {u"کپی 🀄", u"پاک کردن", u"چسباندن", u"باز کن", u"صرفه جویی", u"فایل", u"کلمه عبور", u"رمزگذاری کنید", u"رمزگشایی", u"پروتون", u"الکترون", u"فوتون", u"🇮🇷 کوانتومی"});
        row("hy", {u"Պատճենել", u"Պարզ", u"Կպցնել", u"Բաց", u"Պահպանել", u"Ֆայլ", u"Գաղտնաբառ", u"Գաղտնագրել", u"Ապակոդավորել", u"Պրոտոն", u"Էլեկտրոն", u"Ֆոտոն", u"🇦🇲 Քվանտ"});
        row("ro", {u"Copie", u"clar", u"Paste", u"Deschis", u"salva", u"Fişier", u"Parola", u"Criptează", u"Dencriptează", u"Proton", u"Electron", u"Foton", u"🇮🇱 Cuantic"});
        row("it", {u"copia", u"Chiara", u"Impasto", u"Aprire", u"Salva", u"File", u"Parola dordine", u"Crittografa", u"Decifra", u"Protone", u"elettrone", u"Fotone", u"🇮🇹 Quantistica"});
        row("pt", {u"cópia de", u"Clara", u"Paste", u"Abrir", u"Salvar", u"Arquivo", u"Senha", u"Criptografar", u"Descriptografar", u"próton", u"Elétron", u"Fóton", u"🇧🇷 Quântica"});
        row("he", {u"עותק", u"ברור", u"לְהַדבִּיק", u"לִפְתוֹחַ", u"להציל", u"קוֹבֶץ", u"סיסמה", u"הצפין", u"הצפנת", u"פּרוֹטוֹן", u"אֶלֶקטרוֹן", u"פוטון", u"🇮🇱 קוונטים"});
        // clang-format on
    }
    void applyingALanguageSetsItsTexts()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, texts);
        MainWindow form;
        form.applyLanguage(code);
        QCOMPARE(form.languageCode(), code);
        QCOMPARE(captions(form), texts);
    }

    void applyingALanguageFillsThePalette_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("item"); // the item at that row
        // The Latin and Cyrillic sets both hold 76 items, so the count alone cannot tell them
        // apart. The item at a chosen row shows which set is loaded: row 75 is "z" here but U+044F
        // for "uk".
        QTest::newRow("en: Latin") << "en" << 76 << 75 << "z";
        QTest::newRow("tu: Turkish") << "tu" << 86 << 85 << unit(0x00FC);
        QTest::newRow("ru: Cyrillic") << "ru" << 76 << 12 << unit(0x0410);
        QTest::newRow("de: German") << "de" << 84 << 82 << unit(0x1E9E);
        QTest::newRow("sp: Spanish") << "sp" << 78 << 76 << unit(0x00D1);
        QTest::newRow("ka: Spanish set") << "ka" << 78 << 77 << unit(0x00F1);
        QTest::newRow("uk: Cyrillic") << "uk" << 76 << 75 << unit(0x044F);
        QTest::newRow("he: Latin") << "he" << 76 << 0 << " ";
        // The set for "jp" adds 71 items to the 76 a new window holds, giving 147. Row 76 is
        // therefore the first added item and row 146 the last.
        QTest::newRow("jp: appended after the Latin set") << "jp" << 147 << 76 << "0";
        QTest::newRow("jp: hiragana last") << "jp" << 147 << 146 << unit(0x3087);
        // Here 105 items are added to 76, giving 181 with the last at row 180. Row 86 is the
        // eleventh added item.
        QTest::newRow("hi: appended after the Latin set") << "hi" << 181 << 86 << unit(0x0C05);
        QTest::newRow("hi: Telugu last") << "hi" << 181 << 180 << unit(0x0C63);
        // This set replaces the list rather than extending it, so the count is 109 and not 76 +
        // 109.
        QTest::newRow("ar: replaced, space first") << "ar" << 109 << 0 << " ";
        QTest::newRow("ar: presentation forms last") << "ar" << 109 << 108 << unit(0xFEEF);
        // A new window already holds the Latin set, so a code that does not touch the palette
        // still shows 76 items ending in "z".
        QTest::newRow("pt: unchanged") << "pt" << 76 << 75 << "z";
        QTest::newRow("unknown code: unchanged") << "xx" << 76 << 75 << "z";
    }
    void applyingALanguageFillsThePalette()
    {
        QFETCH(QString, code);
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(QString, item);
        MainWindow form;
        form.applyLanguage(code);
        QCOMPARE(form.paletteList->count(), count);
        QCOMPARE(form.paletteList->item(row)->text(), item);
    }

    // Applies several languages to one window, because what an appending set does depends on what
    // is already there. "pt" leaves the Cyrillic items alone, and "jp" puts its own after them.
    void appendingFillsKeepWhatTheListHeld()
    {
        MainWindow form;
        form.applyLanguage("ru");
        const QStringList cyrillic = items(form.paletteList);
        form.applyLanguage("pt");
        QCOMPARE(items(form.paletteList), cyrillic);
        form.applyLanguage("jp");
        QCOMPARE(items(form.paletteList).mid(0, cyrillic.size()), cyrillic);
        form.applyLanguage("hi");
        // The starting set plus both appended ones makes 252 items. Applying "ar" next drops them
        // and leaves its own 109.
        QCOMPARE(form.paletteList->count(), 76 + 71 + 105);
        form.applyLanguage("ar");
        QCOMPARE(form.paletteList->count(), 109);
    }

    // Codes are kept exactly as given: "EN" is stored in upper case, while the captions stay as
    // they were before the call.
    void unknownCodeOnlyRecordsTheCode()
    {
        MainWindow form;
        const QStringList before = captions(form);
        form.applyLanguage("EN");
        QCOMPARE(form.languageCode(), QStringLiteral("EN"));
        QCOMPARE(captions(form), before);
    }

    // Number 4 has no set, so the call must leave the list from number 2 as it is, neither
    // clearing nor extending it.
    void keyboardSetsIgnoreNumbersWithoutASet()
    {
        MainWindow form;
        form.fillPaletteWithKeyboard(2);
        const QStringList cyrillic = items(form.paletteList);
        form.fillPaletteWithKeyboard(4);
        QCOMPARE(items(form.paletteList), cyrillic);
        form.fillPaletteWithKeyboard(0);
        QCOMPARE(form.paletteList->count(), 76);
    }

    void enteringThePasswordBoxClearsPrompts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("English prompt") << "en"
                                        << "Password" << true;
        // "Password" is cleared under "en" but kept under "tu", so the language matters for this
        // word. The rows below show that other languages' prompts, such as "Senha", are cleared
        // under "en" too.
        QTest::newRow("Password outside English") << "tu"
                                                  << "Password" << false;
        QTest::newRow("Turkish prompt in Turkish") << "tu" << QString::fromUtf16(u"Şifre") << true;
        QTest::newRow("Russian prompt in Russian") << "ru" << QString::fromUtf16(u"Пароль") << true;
        QTest::newRow("prompt word of another language") << "en"
                                                         << "Senha" << true;
        QTest::newRow("Parola") << "en"
                                << "Parola" << true;
        QTest::newRow("Turkish prompt in English") << "en" << QString::fromUtf16(u"Şifre") << true;
        // Prompts match as whole strings. The Chinese one ends in a space, so the same word
        // without it is kept as if the user had typed it.
        QTest::newRow("Chinese prompt with its space")
            << "en" << QString::fromUtf16(u"密码 ") << true;
        QTest::newRow("Chinese prompt without its space")
            << "en" << QString::fromUtf16(u"密码") << false;
        QTest::newRow("prompt with a palette character after it") << "en"
                                                                  << "PasswordA" << false;
        QTest::newRow("a password") << "en"
                                    << "s3cret" << false;
        // The text is empty whether or not it was cleared, so this row is decided by the masking:
        // an empty box does not count as a prompt and stays unmasked.
        QTest::newRow("empty box") << "en"
                                   << "" << false;
    }
    void enteringThePasswordBoxClearsPrompts()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(bool, cleared);
        MainWindow form;
        form.applyLanguage(language);
        // Must follow applyLanguage, which writes its own prompt into this box and would overwrite
        // the row's text.
        form.passwordBox->setText(text);
        // Both buttons start disabled, so finding them enabled later shows that entering the box
        // did it.
        form.encryptButton->setEnabled(false);
        form.decryptButton->setEnabled(false);
        // The palette target is the password box at start-up. Moving it to the text area first
        // makes the wait below end only once the focus change has been handled.
        form.textAreaEntered();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        form.passwordBox->setFocus();
        QTRY_COMPARE(form.paletteTarget(), MainWindow::PaletteTarget::PasswordBox);
        QVERIFY(form.encryptButton->isEnabled());
        QVERIFY(form.decryptButton->isEnabled());
        QCOMPARE(form.passwordBox->text(), cleared ? QString() : text);
        // Clearing a prompt also turns masking on, ready for typing. Text that is kept stays
        // unmasked, as it was before.
        QCOMPARE(form.passwordBox->isMasked(), cleared);
    }

    // Calls the entry handler directly, so no visible window is needed. Text that is not a prompt
    // keeps its masking as well as its content.
    void enteringKeepsTheMaskingOfAPassword()
    {
        MainWindow form;
        form.passwordBox->setText("s3cret");
        form.passwordBox->setMasked(true);
        form.passwordBoxEntered();
        QCOMPARE(form.passwordBox->text(), QStringLiteral("s3cret"));
        QVERIFY(form.passwordBox->isMasked());
    }

    void paletteWritesIntoThePasswordBoxAfterStart()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.paletteTarget(), MainWindow::PaletteTarget::PasswordBox);
        // Nothing has been entered yet, so the prompt is still in the box and the character is
        // added to it: "Password" becomes "PasswordA".
        clickItem(form.paletteList, rowOf(form.paletteList, "A"));
        QCOMPARE(form.passwordBox->text(), QStringLiteral("PasswordA"));

        // No longer a prompt: entering the box keeps it.
        form.passwordBox->setFocus();
        QTRY_COMPARE(form.passwordBox->text(), QStringLiteral("PasswordA"));
    }

    void paletteAppendsToTheEndOfThePassword()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.passwordBox->setFocus();
        // Waits until entering the box has removed the prompt, so the typed keys go into an empty
        // box.
        QTRY_COMPARE(form.passwordBox->text(), QString());
        QTest::keyClicks(form.passwordBox, "ab");
        // With the cursor in front of "ab", inserting at the cursor would give "zab". The expected
        // "abz " shows that the palette ignores the cursor, and that a first click leaves the
        // target in place for a second.
        form.passwordBox->setCursorPosition(0);
        clickItem(form.paletteList, rowOf(form.paletteList, "z"));
        clickItem(form.paletteList, 0); // the space
        QCOMPARE(form.passwordBox->text(), QStringLiteral("abz "));
        QVERIFY(form.passwordBox->isMasked());
    }

    void paletteAppendsToTheLastLine()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.textArea->setLines({"first", "last"});
        form.textArea->setFocus();
        // Until this holds, a click would still write into the password box, the target at
        // start-up.
        QTRY_COMPARE(form.paletteTarget(), MainWindow::PaletteTarget::TextArea);
        // Puts the caret in the first line, so that "last7" can only come from appending to the
        // last line and not from inserting at the caret.
        form.textArea->setCaret(TextPosition{0, 2});

        clickItem(form.paletteList, rowOf(form.paletteList, "7"));
        QCOMPARE(form.textArea->lines(), (QStringList{"first", "last7"}));
        QCOMPARE(form.passwordBox->text(), QStringLiteral("Password"));
    }

    // After clearLines there is no line to append to, so the click has to create the first one,
    // holding just "Q".
    void paletteGivesAnEmptyTextAreaOneLine()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.textArea->clearLines();
        form.textAreaEntered();
        clickItem(form.paletteList, rowOf(form.paletteList, "Q"));
        QCOMPARE(form.textArea->lines(), QStringList{"Q"});
    }

    // Entering the file name box takes the target away from both other boxes, so a palette click
    // changes neither the password text nor the lines.
    void paletteWritesNowhereAfterTheFileNameBox()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QStringList lines = form.textArea->lines();
        form.fileNameBoxEntered();
        clickItem(form.paletteList, rowOf(form.paletteList, "A"));
        QCOMPARE(form.passwordBox->text(), QStringLiteral("Password"));
        QCOMPARE(form.textArea->lines(), lines);
    }

    void paletteCharactersOfOtherScripts()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.applyLanguage("ar");
        form.textArea->setLines({"x"});
        form.textAreaEntered();
        // Row 108 is the last of the 109 items that "ar" loads, so the click also relies on the
        // scrolling in clickItem.
        clickItem(form.paletteList, 108);
        QCOMPARE(form.textArea->lines(), QStringList{"x" + unit(0xFEEF)});
    }
};

QTEST_MAIN(TestLanguagesForm)
#include "test_languages_form.moc"
