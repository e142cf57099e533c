#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quantum {

// How dili fills the character palette for a language.
enum class PaletteFill {
    Keyboard,       // klavye with the language's keyboard set
    AppendHiragana, // hiraganaFill() after the items already there
    AppendTelugu,   // teluguFill() after the items already there
    ReplaceArabic,  // arabicFill() in place of the items
    Unchanged,
};

// One interface language: its palette and the texts of the form's controls.
struct Language {
    QString code;
    PaletteFill palette = PaletteFill::Unchanged;
    int keyboard = 0; // klavye's argument when palette is Keyboard

    // In the order dili sets them: Button3, Button4, Button5, Button7, Button6, Edit3, Edit1,
    // SpeedButton1, SpeedButton2, RadioButton1, RadioButton2, RadioButton3 and, for the
    // languages that have one, CheckBox1 (13 texts then, 12 otherwise).
    QStringList texts;
};

// The language whose code is exactly `code` (case-sensitive), if there is one.
std::optional<Language> language(const QString &code);

// The 20 language codes, in table order.
QStringList languageCodes();

// The password prompts, other than "Password", that the password box clears on entry.
QStringList promptWords();

} // namespace quantum
