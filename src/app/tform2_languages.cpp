/*
 * Applies an interface language and runs the character palette. A language code selects a row that
 * says how to fill ListBox3 and which texts the controls get. Two of those texts land in the edit
 * boxes, so entering the password box first removes a prompt word. A click on a palette character
 * then goes to the target that the focus handlers recorded in m_paletteTarget.
 */
#include "app/tform2.h"

#include "app/edit_box.h"
#include "app/list_box.h"
#include "app/memo.h"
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
    // Reads the first UTF-16 unit, so the string must not be empty. For "A" the value 0x41 gives
    // "41", padded to "0041".
    QString code = QString::number(character.at(0).unicode(), 16).toUpper();
    return character + QStringLiteral(" U+") + code.rightJustified(4, u'0');
}

void addPaletteItems(ListBox *palette, const QStringList &characters)
{
    for (const QString &character : characters) {
        // Constructing the item with the list as parent appends it and makes the list its owner.
        auto *item = new QListWidgetItem(character, palette);
        item->setData(Qt::AccessibleTextRole, spokenName(character));
    }
}

} // namespace

void TForm2::dili(const QString &dil)
{
    // Stored before the lookup, so even a code without a row is the one Edit1Enter compares with,
    // while captions and palette stay unchanged.
    m_languageCode = dil;
    const std::optional<quantum::Language> row = quantum::language(dil);
    if (!row)
        return;

    // The two Append cases add below the items already there; ReplaceArabic and a keyboard set
    // with items empty the list first.
    switch (row->palette) {
    case quantum::PaletteFill::Keyboard:
        klavye(row->keyboard);
        break;
    case quantum::PaletteFill::AppendHiragana:
        addPaletteItems(ListBox3, quantum::hiraganaFill());
        break;
    case quantum::PaletteFill::AppendTelugu:
        addPaletteItems(ListBox3, quantum::teluguFill());
        break;
    case quantum::PaletteFill::ReplaceArabic:
        ListBox3->clear();
        addPaletteItems(ListBox3, quantum::arabicFill());
        break;
    case quantum::PaletteFill::Unchanged:
        break;
    }

    using Setter = std::function<void(const QString &)>;
    const auto caption = [](QAbstractButton *b) -> Setter {
        // The pointer is captured by value because the setter outlives this call.
        return [b](auto &t) { b->setText(t); };
    };
    const auto text = [](EditBox *e) -> Setter { return [e](auto &t) { e->setText(t); }; };
    // The order must match row->texts: index 3 is Open (Button7) and 4 is Save (Button6), while 5
    // and 6 overwrite the contents of Edit3 and Edit1.
    const Setter setters[] = {
        caption(Button3),      caption(Button4),      caption(Button5),      caption(Button7),
        caption(Button6),      text(Edit3),           text(Edit1),           caption(SpeedButton1),
        caption(SpeedButton2), caption(RadioButton1), caption(RadioButton2), caption(RadioButton3),
        caption(CheckBox1),
    };
    // A row with fewer than thirteen texts leaves the remaining controls as they are; it must not
    // have more than there are setters.
    for (qsizetype i = 0; i < row->texts.size(); ++i)
        setters[i](row->texts.at(i));
}

void TForm2::klavye(int x)
{
    const QStringList items = quantum::keyboardSet(x);
    // An empty set keeps the present palette instead of clearing it.
    if (items.isEmpty())
        return;
    ListBox3->clear();
    addPaletteItems(ListBox3, items);
}

void TForm2::Edit1Enter()
{
    m_paletteTarget = PaletteTarget::PasswordBox;
    unlockCipherCommands();

    const auto clearPrompt = [this] {
        Edit1->clear();
        Edit1->setMasked(true);
    };
    // "Password" counts as a prompt only while the language is English.
    const QString &dil = m_languageCode;
    if ((dil == u"en" && Edit1->text() == u"Password") ||
        (dil == u"tu" && Edit1->text() == u"Şifre") || (dil == u"ru" && Edit1->text() == u"Пароль"))
        clearPrompt();
    // These words count as prompts whatever the language code is.
    if (quantum::promptWords().contains(Edit1->text()))
        clearPrompt();
}

void TForm2::ListBox3ItemClick()
{
    const int i = ListBox3->currentRow();
    if (i < 0)
        return;
    const QString koy = ListBox3->item(i)->text();

    if (m_paletteTarget == PaletteTarget::TextArea) {
        // The character goes to the end of the last line, not to the caret: "ab" and "c" give
        // "abc". Without lines, it becomes the first one.
        const int last = Memo1->lineCount() - 1;
        if (last < 0)
            Memo1->setLines({koy});
        else
            Memo1->setLine(last, Memo1->line(last) + koy);
    } else if (m_paletteTarget == PaletteTarget::PasswordBox && koy.size() == 1) {
        // Reached only by items of one UTF-16 unit; longer ones leave the password unchanged.
        Edit1->setText(Edit1->text() + koy);
    }
}
