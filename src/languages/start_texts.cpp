/*
 * Looks up the greeting of a language and, for some languages, the caption of its "Quantum" box in
 * a constant table searched from the top by exact, case-sensitive code. The strings are built anew
 * at each call, and a code without a row gives nullopt.
 */
#include "languages/start_texts.h"

namespace quantum {

namespace {

struct Row {
    const char16_t *code;
    // Set for en, tu and ru, the rows that have no thirteenth text in the interface table. A
    // language added without that text needs its caption here.
    const char16_t *quantumCaption; // null where applyLanguage sets the caption
    const char16_t *greeting;
};

// Only the English greeting ends in a space; the others run straight into the date.
// clang-format off
constexpr Row rows[] = {
    {u"en", u"🇺🇸 Quantum", u"Virtual quantum machine : "},
    {u"tu", u"🇹🇷 Kuantum", u"Sanal kuantum makinesi:"},
    {u"ru", u"🇷🇺 квант", u"Виртуальная квантовая машина:"},
    {u"de", nullptr, u"Virtuelle Quantenmaschine:"},
    {u"fr", nullptr, u"Machine quantique virtuelle :"},
    {u"sp", nullptr, u"Máquina cuántica virtual:"},
    {u"jp", nullptr, u"仮想量子機械："},
    {u"hi", nullptr, u"वर्चुअल क्वांटम मशीन:"},
    {u"ar", nullptr, u"آلة الكم الافتراضية:"},
    {u"zh", nullptr, u"虚拟量子机："},
    {u"ka", nullptr, u"ვირტუალური კვანტური მანქანა:"},
    {u"bg", nullptr, u"Виртуална квантова машина:"},
    {u"uk", nullptr, u"Віртуальна квантова машина:"},
    {u"el", nullptr, u"Εικονική κβαντική μηχανή:"},
    {u"fa", nullptr, u"ماشین کوانتومی مجازی:"},
    {u"hy", nullptr, u"Վիրտուալ քվանտային մեքենա."},
    {u"ro", nullptr, u"Mașină cuantică virtuală:"},
    {u"it", nullptr, u"Macchina quantistica virtuale:"},
    {u"po", nullptr, u"Máquina quântica virtual:"},
    {u"he", nullptr, u"מכונת קוונטים וירטואלית:"},
};
// clang-format on

} // namespace

std::optional<StartTexts> startTexts(const QString &code)
{
    // A null caption becomes a null QString, so a caller can tell "no caption here" with
    // isEmpty(): "de" returns an empty caption with its greeting, while "en" returns both texts.
    for (const Row &row : rows)
        if (code == QString::fromUtf16(row.code))
            return StartTexts{row.quantumCaption ? QString::fromUtf16(row.quantumCaption)
                                                 : QString(),
                              QString::fromUtf16(row.greeting)};
    return std::nullopt;
}

} // namespace quantum
