/*
 * Keeps a constant table of interface languages and turns its rows into Qt strings on request. A
 * lookup compares the given code with the rows from the top and copies the matching one into a
 * Language, whose palette and keyboard values tell the caller how to fill the character palette.
 * The other two functions return the codes in row order and a separate list of password prompts.
 * The table holds only pointers to literals, so nothing is built before a call and no call changes
 * what a later one sees.
 */
#include "languages/interface_texts.h"

#include <array>

namespace quantum {

namespace {

// The position of a caption in `texts` is its only label, so every row must follow the order
// described at Language::texts. A row that lists 12 captions is still valid: aggregate
// initialization sets the thirteenth pointer to null.
struct Row {
    const char16_t *code;
    PaletteFill palette;
    // Counts only with PaletteFill::Keyboard; rows with another fill hold 0 as a filler. Rows may
    // share a set: ru, bg and uk all use 2. A number that keyboardSet does not handle gives an
    // empty list.
    int keyboard;
    std::array<const char16_t *, 13> texts; // a null last text: quantumBox is not set
};

// Several texts begin with spaces and the Chinese prompt ends with one: they are part of the
// texts. Some captions do not match their button's meaning; they are kept as users know them.
// clang-format off
constexpr Row rows[] = {
    {u"en", PaletteFill::Keyboard, 0, {u"Copy", u"Clear", u"Paste", u"Open", u"Save", u"File", u"Password", u"Encrypt", u"Dencrypt", u"Proton", u"Electron", u"Photon"}},
    {u"tu", PaletteFill::Keyboard, 1, {u"Kopyala", u"Sil", u"Yapıştir", u"Yükle", u"Kaydet", u"Dosya", u"Şifre", u"Şifrele", u"Şifreli aç", u"Proton", u"Elektron", u"Foton"}},
    {u"ru", PaletteFill::Keyboard, 2, {u"Копировать", u"Прозрачный", u"Вставить", u"Открытым", u"Сохранить", u"Файл", u"Пароль", u"Зашифровать", u"расшифровать", u"Протон", u"Электрон", u"Фотон"}},
    {u"de", PaletteFill::Keyboard, 5, {u"Kopieren", u"Löschen", u"Einfügen", u"Öffnen", u"Speichern", u"Datei", u"Passwort", u"Verschlüsseln", u"Entschlüsseln", u"Proton", u"Elektron", u"Photon", u"🇩🇪 Quantum"}},
    {u"fr", PaletteFill::Keyboard, 0, {u"Copier", u"Effacer", u"Coller", u"Ouvrir", u"Enregistrer", u"Fichier", u"Mot de passe", u"Crypter", u"Dencrypt", u"Proton", u"Électron", u"Photon", u"🇫🇷 Quantum"}},
    {u"sp", PaletteFill::Keyboard, 3, {u"Copiar", u"Borrar", u"Pegar", u"Abrir", u"Guardar", u"Archivo", u"Contraseña", u"Cifrar", u"Descifrar", u"Protón", u"Electrón", u"Fotón", u"🇪🇸 Cuántico"}},
    {u"jp", PaletteFill::AppendHiragana, 0, {u"コピー", u"クリア", u"ペースト", u"開ける", u"保存する", u"ファイル", u"パスワード", u"暗号化", u"復号化", u" プロトン", u"電子", u"光子", u"🇯🇵 量子"}},
    {u"hi", PaletteFill::AppendTelugu, 0, {u"प्रतिलिपि", u"क्लियर", u"पेस्ट", u"खुला हुआ", u"सहेजें", u"फ़ाइल", u"पासवर्ड", u"एन्क्रिप्ट", u"डेन्क्रिप्ट", u"  प्रोटोन", u" इलेक्ट्रॉन", u" फोटोन", u"🇭🇺 मात्रा"}},
    {u"ar", PaletteFill::ReplaceArabic, 0, {u"ينسخ", u"واضح", u"معجون", u"يحفظ", u"افتح", u"ملف", u"كلمه السر", u"تشفير", u"فك", u"   بروتون", u" إلكترون", u" الفوتون", u"🇪🇬 الكم"}},
    {u"zh", PaletteFill::Keyboard, 0, {u"复制", u"清除", u"粘贴", u"打开", u"保存", u"文件", u"密码 ", u"加密", u"解密", u"质子", u"电子", u" 光子", u"🇨🇳 量子"}},
    {u"ka", PaletteFill::Keyboard, 3, {u"კოპირება", u"წმინდა", u"პასტა", u"გახსენით", u"Გადარჩენა", u"ფაილი", u"პაროლი", u"დაშიფვრა", u"გაშიფვრა", u"პროტონი", u"ელექტრონი", u"ფოტონი", u"🇬🇪 კვანტური"}},
    {u"bg", PaletteFill::Keyboard, 2, {u"копие", u"Ясно", u"Поставете", u"Отвори", u"Запазете", u"Файл", u"парола", u"Шифроване", u"Декриптирайте", u"протон", u"електрон", u"фотон", u"🇧🇬 квантово"}},
    {u"uk", PaletteFill::Keyboard, 2, {u"Копія", u"Ясно", u"Вставити", u"Open", u"Зберегти", u"Файл", u"Пароль", u"Шифрувати", u"Розшифрувати", u"протон", u"Електрон", u"Photon", u"🇺🇦 квантовий"}},
    {u"el", PaletteFill::Keyboard, 0, {u"αντίγραφο", u"Σαφή", u"Επικόλληση", u"Ανοιξε", u"Αποθηκεύσετε", u"Αρχείο", u"Κωδικός πρόσβασης", u"Κρυπτογράφηση", u"Dencrypt", u"Πρωτόνιο", u"Ηλεκτρόνιο", u"Φωτόνιο", u"🇬🇷 Ποσοστό"}},
    {u"fa", PaletteFill::Keyboard, 0, {u"کپی 🀄", u"پاک کردن", u"چسباندن", u"باز کن", u"صرفه جویی", u"فایل", u"کلمه عبور", u"رمزگذاری کنید", u"رمزگشایی", u"پروتون", u"الکترون", u"فوتون", u"🇮🇷 کوانتومی"}},
    {u"hy", PaletteFill::Keyboard, 0, {u"Պատճենել", u"Պարզ", u"Կպցնել", u"Բաց", u"Պահպանել", u"Ֆայլ", u"Գաղտնաբառ", u"Գաղտնագրել", u"Ապակոդավորել", u"Պրոտոն", u"Էլեկտրոն", u"Ֆոտոն", u"🇦🇲 Քվանտ"}},
    {u"ro", PaletteFill::Keyboard, 0, {u"Copie", u"clar", u"Paste", u"Deschis", u"salva", u"Fişier", u"Parola", u"Criptează", u"Dencriptează", u"Proton", u"Electron", u"Foton", u"🇮🇱 Cuantic"}},
    {u"it", PaletteFill::Keyboard, 0, {u"copia", u"Chiara", u"Impasto", u"Aprire", u"Salva", u"File", u"Parola dordine", u"Crittografa", u"Decifra", u"Protone", u"elettrone", u"Fotone", u"🇮🇹 Quantistica"}},
    {u"pt", PaletteFill::Unchanged, 0, {u"cópia de", u"Clara", u"Paste", u"Abrir", u"Salvar", u"Arquivo", u"Senha", u"Criptografar", u"Descriptografar", u"próton", u"Elétron", u"Fóton", u"🇧🇷 Quântica"}},
    {u"he", PaletteFill::Keyboard, 0, {u"עותק", u"ברור", u"לְהַדבִּיק", u"לִפְתוֹחַ", u"להציל", u"קוֹבֶץ", u"סיסמה", u"הצפין", u"הצפנת", u"פּרוֹטוֹן", u"אֶלֶקטרוֹן", u"פוטון", u"🇮🇱 קוונטים"}},
};
// clang-format on

QString text(const char16_t *s)
{
    // Without a length, fromUtf16 reads up to the terminating zero, so `s` must be a terminated
    // string.
    return QString::fromUtf16(s);
}

} // namespace

// Returns a fresh copy that the caller may change freely. For "de" it holds PaletteFill::Keyboard,
// keyboard 5 and 13 texts; for "en" keyboard 0 and 12 texts. "DE" or an empty code matches no row
// and gives nullopt.
std::optional<Language> language(const QString &code)
{
    for (const Row &row : rows) {
        if (code != text(row.code))
            continue;
        Language result{code, row.palette, row.keyboard, {}};
        // The null is skipped, not added as an empty string, so the size of the list tells whether
        // there is a thirteenth caption. Only the last entry may be null: a gap earlier in the row
        // would shift each later caption by one place.
        for (const char16_t *t : row.texts)
            if (t)
                result.texts.append(text(t));
        return result;
    }
    return std::nullopt;
}

QStringList languageCodes()
{
    QStringList codes;
    for (const Row &row : rows)
        codes.append(text(row.code));
    return codes;
}

// These repeat the password captions of the table above by hand, so a prompt changed there must be
// changed here too. The 19 rows other than English give 18 words because ru and uk share one.
// Spaces count: the Chinese prompt keeps its final space here as well, or an exact comparison with
// the caption would fail.
QStringList promptWords()
{
    // clang-format off
    constexpr const char16_t *words[] = {
        u"Пароль", u"Passwort", u"Mot de passe", u"Contraseña",
        u"パスワード", u"पासवर्ड", u"كلمه السر", u"密码 ",
        u"პაროლი", u"парола", u"Κωδικός πρόσβασης", u"کلمه عبور",
        u"Գաղտնաբառ", u"Parola", u"Parola dordine", u"Senha",
        u"סיסמה", u"Şifre",
    };
    // clang-format on
    QStringList result;
    for (const char16_t *w : words)
        result.append(text(w));
    return result;
}

} // namespace quantum
