// Quantities: how many decimals one may have, the message that refuses more,
// and the text that shows one with the decimals it has.

#include "core/italiannumbers.h"
#include "core/numberboxes.h"

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

TEST(Quantities, MoreDecimalsThanTheFiguresUseAreRefused)
{
    const QString refusal = QStringLiteral("La quantità può avere al massimo quattro decimali: correggere la quantità digitata.");
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {
        {"1", false},        {"1,5", false},      {"1,0005", false},   {"1.000,1234", false},
        {"1,00050", false},  {"-0,0001", false},  {"1,00005", true},   {"-1,00005", true},
        {"0,000001", true},  {"1.000,12345", true},
        // No number is refused for being no number, not for its decimals.
        {"", false},         {"1-2", false},      {"abc", false},      {"1,2,3", false},
    };
    const core::NumberRule quantity = core::NumberRule::quantity(QStringLiteral("Quantità"));
    for (const auto& c : cases) {
        const core::NumberReading reading = core::readNumber(quantity, QString::fromUtf8(c.typed));
        EXPECT_EQ(reading.refusal == refusal, c.refused) << c.typed << ": " << reading.refusal.toStdString();
    }
}

TEST(Quantities, ShownWithTheDecimalsTheyHaveAtLeastTwo)
{
    const struct {
        vb::Variant value;
        const char* shown;
    } cases[] = {
        {vb::Variant(4.444), "4,444"},
        {vb::Variant(2.0), "2,00"},
        {vb::Variant(1.5), "1,50"},
        {vb::Variant(0.0001), "0,0001"},
        {vb::Variant(1234.5678), "1.234,5678"},
        {vb::Variant(1000000.0), "1.000.000,00"},
        {vb::Variant(9999999999.0), "9.999.999.999,00"},
        {vb::Variant(-2.5), "-2,50"},
        {vb::Variant(0.0), "0,00"},
        // Read on four decimals as the figures read it, a half to the even one.
        {vb::Variant(1.00004), "1,00"},
        {vb::Variant(std::int32_t(3)), "3,00"},
        {vb::Variant(vb::Currency::fromRaw(44440)), "4,444"},
        {vb::Variant(vb::Currency::fromRaw(std::numeric_limits<std::int64_t>::min())), "-922.337.203.685.477,5808"},
        {vb::Variant(QStringLiteral("4,444")), "4,444"},
        // No quantity: nothing; what no currency holds, as an amount.
        {vb::Variant::null(), ""},
        {vb::Variant(QStringLiteral("  ")), ""},
        {vb::Variant(1e20), "100.000.000.000.000.000.000,00"},
        {vb::Variant(QStringLiteral("abc")), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::quantityText(c.value), QString::fromUtf8(c.shown)) << c.value.toString().toStdString();
}

} // namespace
