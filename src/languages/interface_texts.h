#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quantum {

// How applying a language fills the character palette.
enum class PaletteFill {
    Keyboard,       // the language's keyboard set (keyboardSet)
    AppendHiragana, // hiraganaFill() after the items already there
    AppendTelugu,   // teluguFill() after the items already there
    ReplaceArabic,  // arabicFill() in place of the items
    Unchanged,
};

// One interface language: its palette and the texts of the form's controls.
struct Language {
    QString code;
    PaletteFill palette = PaletteFill::Unchanged;
    int keyboard = 0; // keyboardSet's argument when palette is Keyboard

    // The captions of Copy, Clear, Paste, Open and Save, the texts of the file-name and
    // password boxes, the captions of Encrypt, Decrypt, Proton, Electron and Photon and, for
    // the languages that have one, of the "Quantum" box (13 texts then, 12 otherwise).
    QStringList texts;
};

// The language whose code is exactly `code` (case-sensitive), if there is one.
std::optional<Language> language(const QString &code);

// The 20 language codes, in table order.
QStringList languageCodes();

// The password prompts, other than "Password", that the password box clears on entry.
QStringList promptWords();

} // namespace quantum
