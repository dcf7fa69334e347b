// The rate of a line from its rate box: picked, typed or loaded.

#include "documents/linerate.h"

#include <gtest/gtest.h>

namespace {

TEST(LineRate, TypedTextsBecomeTheBoxTextAndTheLineRate)
{
    struct Case {
        const char* typed;
        bool refused;
        const char* boxText;
        const char* rate;
    } cases[] = {
        {"21", false, "21%", "21%"},
        {"21%", false, "21%", "21%"},
        {"100", false, "100%", "100%"},
        {"150", true, "150", ""},
        {"100,01", true, "100,01", ""},
        {"-5", false, "-5%", "0%"},          // accepted, then out of range
        {"10,5", false, "10,5%", "10,5%"},
        {",", false, ",", "0%"},             // not a number
        {"-", false, "-", "0%"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const documents::TypedRate typed = documents::checkTypedRate(QString::fromUtf8(c.typed));
        EXPECT_EQ(typed.refused, c.refused);
        EXPECT_EQ(typed.boxText, QString::fromUtf8(c.boxText));
        if (!typed.refused) {
            EXPECT_EQ(documents::lineRateText(std::nullopt, typed.boxText), QString::fromUtf8(c.rate));
        }
    }
}

TEST(LineRate, APickedItemGivesItsValue)
{
    EXPECT_EQ(documents::rateItemValue(20), 20);
    EXPECT_EQ(documents::rateItemValue(1001), 0);   // the exempt kind
    EXPECT_EQ(documents::rateItemValue(-1), 0);
    EXPECT_EQ(documents::lineRateText(0L, QStringLiteral("Esente")), QStringLiteral("0%"));
    EXPECT_EQ(documents::lineRateText(20L, QStringLiteral("20%")), QStringLiteral("20%"));
    EXPECT_EQ(documents::loadedRateText(4L, QStringLiteral("4%")), QStringLiteral("4%"));
}

TEST(LineRate, ALoadedRateThatIsNoItemKeepsItsNumber)
{
    struct Case {
        const char* boxText;
        const char* rate;
    } cases[] = {
        {"22%", "22%"},
        {"Esente art. 10", "0%"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documents::loadedRateText(std::nullopt, QString::fromUtf8(c.boxText)), QString::fromUtf8(c.rate))
            << c.boxText;
}

} // namespace
