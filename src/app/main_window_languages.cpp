/*
 * Puts a language's captions and palette into the window and handles clicks on palette items and
 * entry into the password box. applyLanguage looks up the row for a code, fills the palette as the
 * row asks, sets the captions in a fixed order and keeps the password box's prompt in
 * m_untouchedPrompt. passwordBoxEntered ends that prompt and makes the box the palette's target,
 * which paletteItemClicked reads to decide where a character goes.
 */
#include "app/main_window.h"

#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/text_area.h"
#include "languages/interface_texts.h"
#include "languages/palette.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

namespace {

// What a screen reader says for a palette item: "space" for the space, which
// would be silent, and otherwise the character with its code point, as a
// reader may have no name for a letter of another script (or an unassigned one).
QString spokenName(const QString &character)
{
    if (character == u" ")
        return QStringLiteral("space");
    // For "я", whose code is 0x44F, the number gives "44F", padded to "044F", so the name is "я
    // U+044F". Only the first UTF-16 unit is read, so the string must not be empty.
    QString code = QString::number(character.at(0).unicode(), 16).toUpper();
    return character + QStringLiteral(" U+") + code.rightJustified(4, u'0');
}

void addPaletteItems(ListBox *paletteList, const QStringList &characters)
{
    for (const QString &character : characters) {
        auto *item = new QListWidgetItem(character, paletteList);
        item->setData(Qt::AccessibleTextRole, spokenName(character));
    }
}

} // namespace

void MainWindow::applyLanguage(const QString &code)
{
    // Kept even when no row is found, since passwordBoxEntered compares it.
    m_languageCode = code;
    const std::optional<quantum::Language> row = quantum::language(code);
    if (!row)
        return;

    switch (row->palette) {
    case quantum::PaletteFill::Keyboard:
        fillPaletteWithKeyboard(row->keyboard);
        break;
    case quantum::PaletteFill::AppendHiragana:
        // The Append fills add to the items already listed, while the Arabic one clears the list
        // first.
        addPaletteItems(paletteList, quantum::hiraganaFill());
        break;
    case quantum::PaletteFill::AppendTelugu:
        addPaletteItems(paletteList, quantum::teluguFill());
        break;
    case quantum::PaletteFill::ReplaceArabic:
        paletteList->clear();
        addPaletteItems(paletteList, quantum::arabicFill());
        break;
    case quantum::PaletteFill::Unchanged:
        break;
    }

    using Setter = std::function<void(const QString &)>;
    const auto caption = [](QAbstractButton *b) -> Setter {
        return [b](auto &t) { b->setText(t); };
    };
    const auto text = [](EditBox *e) -> Setter { return [e](auto &t) { e->setText(t); }; };
    // The order must match that of row->texts, because the loop pairs them by index. A row may
    // hold at most 13 texts; a shorter one leaves the remaining captions as they are.
    const Setter setters[] = {
        caption(copyButton),   caption(clearButton),    caption(pasteButton),
        caption(openButton),   caption(saveButton),     text(fileNameBox),
        text(passwordBox),     caption(encryptButton),  caption(decryptButton),
        caption(protonButton), caption(electronButton), caption(photonButton),
        caption(quantumBox),
    };
    for (qsizetype i = 0; i < row->texts.size(); ++i)
        setters[i](row->texts.at(i));
    // Until the user enters the box, the cipher commands refuse it.
    m_untouchedPrompt = passwordBox->text();
}

void MainWindow::fillPaletteWithKeyboard(int keyboard)
{
    // Checked before the list is cleared, so a number without a set keeps the current palette.
    const QStringList items = quantum::keyboardSet(keyboard);
    if (items.isEmpty())
        return;
    paletteList->clear();
    addPaletteItems(paletteList, items);
}

void MainWindow::passwordBoxEntered()
{
    m_paletteTarget = PaletteTarget::PasswordBox;
    unlockCipherCommands();
    m_untouchedPrompt = QString(); // what the box holds now is the user's choice

    const auto clearPrompt = [this] {
        passwordBox->clear();
        passwordBox->setMasked(true);
    };
    // "Password" counts as a prompt only while the language is English.
    const QString &code = m_languageCode;
    if ((code == u"en" && passwordBox->text() == u"Password") ||
        (code == u"tu" && passwordBox->text() == u"Şifre") ||
        (code == u"ru" && passwordBox->text() == u"Пароль"))
        clearPrompt();
    // These words count as prompts whatever the current language is.
    if (quantum::promptWords().contains(passwordBox->text()))
        clearPrompt();
}

void MainWindow::paletteItemClicked()
{
    // The row is -1 when no item is current.
    const int i = paletteList->currentRow();
    if (i < 0)
        return;
    const QString character = paletteList->item(i)->text();

    if (m_paletteTarget == PaletteTarget::TextArea) {
        // The character goes to the end of the last line, not to the cursor: with three lines,
        // last is 2. An empty text area gets its first line instead.
        const int last = textArea->lineCount() - 1;
        if (last < 0)
            textArea->setLines({character});
        else
            textArea->setLine(last, textArea->line(last) + character);
    } else if (m_paletteTarget == PaletteTarget::PasswordBox && character.size() == 1) {
        passwordBox->setText(passwordBox->text() + character);
    }
}
