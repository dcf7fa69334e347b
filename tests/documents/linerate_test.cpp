// The rate of a line from its rate box: picked, typed or loaded.

#include "documents/linerate.h"

#include <gtest/gtest.h>

namespace {

// Each typed text goes through checkTypedRate first. Only when that gives no refusal is its
// boxText handed to lineRateText, with nullopt for "no item picked", so the rate column of a
// refused row is never compared. A refused text comes back exactly as typed, without an added
// sign, while a taken one is rewritten: 4.5 becomes 4,5%.
TEST(LineRate, TypedTextsBecomeTheBoxTextAndTheLineRate)
{
    const char* const above100 = "L'aliquota iva non può superare il 100%";
    const char* const noNumber = "L'aliquota iva inserita non è un numero valido.";
    struct Case {
        const char* typed;
        const char* refusal;   // none: taken
        const char* boxText;
        const char* rate;
    } cases[] = {
        {"21", nullptr, "21%", "21%"},
        {"21%", nullptr, "21%", "21%"},
        {"100", nullptr, "100%", "100%"},
        {"150", above100, "150", ""},
        {"100,01", above100, "100,01", ""},
        {"1.000", above100, "1.000", ""},    // a thousand
        {"-5", "L'aliquota iva non può essere negativa.", "-5", ""},
        {"10,5", nullptr, "10,5%", "10,5%"},
        {"4.5", nullptr, "4,5%", "4,5%"},    // the keypad's decimal point
        {"12,345", "L'aliquota iva può avere al massimo due decimali: correggere l'aliquota digitata.", "12,345", ""},
        {",", noNumber, ",", ""},
        {"-", noNumber, "-", ""},
        {"%", noNumber, "%", ""},
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const documents::TypedRate typed = documents::checkTypedRate(QString::fromUtf8(c.typed));
        // A null refusal has to become nullopt here: fromUtf8(nullptr) would give an optional
        // holding an empty string, which never equals an absent one.
        EXPECT_EQ(typed.refusal, c.refusal ? std::optional(QString::fromUtf8(c.refusal)) : std::nullopt);
        EXPECT_EQ(typed.boxText, QString::fromUtf8(c.boxText));
        if (!typed.refusal) {
            EXPECT_EQ(documents::lineRateText(std::nullopt, typed.boxText), QString::fromUtf8(c.rate));
        }
    }
}

// The value stored for an item becomes text with a decimal comma and a per cent sign. Null, -1 and
// 1001 are no rates to calculate with, and give 0%.
TEST(LineRate, APickedItemGivesItsValue)
{
    struct Case {
        vb::Variant iva;
        const char* rate;
    } cases[] = {
        {vb::Variant(20), "20%"},
        {vb::Variant(6.4), "6,4%"},     // every decimal the table stores
        {vb::Variant(0.5), "0,5%"},     // never a whole 0
        {vb::Variant(10.25), "10,25%"},
        {vb::Variant(1001), "0%"},      // the exempt kind
        {vb::Variant(-1), "0%"},
        {vb::Variant::null(), "0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documents::rateItemValue(c.iva), QString::fromUtf8(c.rate)) << c.rate;
    // A picked item's value wins over the text in the box, so "Esente", which holds no number,
    // still gives a rate.
    EXPECT_EQ(documents::lineRateText(QStringLiteral("0%"), QStringLiteral("Esente")), QStringLiteral("0%"));
    EXPECT_EQ(documents::lineRateText(QStringLiteral("6,4%"), QStringLiteral("Ridotta")), QStringLiteral("6,4%"));
    EXPECT_EQ(documents::loadedRateText(QStringLiteral("4%"), QStringLiteral("4%")), QStringLiteral("4%"));
}

// With nullopt for the item, the rate has to come out of the loaded text itself. A text that only
// contains a number further on, such as "Esente art. 10", gives 0% and not 10%, and an empty box
// stays without a rate.
TEST(LineRate, ALoadedRateThatIsNoItemKeepsItsNumber)
{
    struct Case {
        const char* boxText;
        const char* rate;
    } cases[] = {
        {"22%", "22%"},
        {"22", "22%"},   // a rate stored without its sign is read whole, never as 2
        {"4,5%", "4,5%"},
        {"Esente art. 10", "0%"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documents::loadedRateText(std::nullopt, QString::fromUtf8(c.boxText)), QString::fromUtf8(c.rate))
            << c.boxText;
}

} // namespace
