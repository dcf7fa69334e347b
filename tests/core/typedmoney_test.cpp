// An amount typed in a money box comes back as the cents typed, however
// large: the box reads it exactly, not through the fifteen digits of a
// double, and shows it again with those cents.

#include "core/italiannumbers.h"
#include "core/numberboxes.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedMoney, AnAmountReadByItsBoxIsTheCentsTyped)
{
    const struct {
        const char* typed;
        long long cents;   // worked out by hand from the text
        const char* shown;
    } cases[] = {
        {"0,29", 29, "0,29"},
        {"1.234,05", 123405, "1.234,05"},
        {"-1.234,05", -123405, "-1.234,05"},
        {"33,400", 3340, "33,40"},
        {"1.5", 150, "1,50"},
        {"-0", 0, "0,00"},
        {"99.999.999.999.999", 9999999999999900LL, "99.999.999.999.999,00"},
        // Past 10^13 fifteen digits no longer reach the cents.
        {"99.999.999.999.999,99", 9999999999999999LL, "99.999.999.999.999,99"},
        {"12.345.678.901.234,56", 1234567890123456LL, "12.345.678.901.234,56"},
        {"70.000.000.000.000,01", 7000000000000001LL, "70.000.000.000.000,01"},
    };
    const core::NumberRule rule = core::NumberRule::money(QStringLiteral("Importo"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const core::NumberReading reading = core::readNumber(rule, QString::fromUtf8(c.typed));
        ASSERT_TRUE(reading.value.has_value()) << reading.refusal.toStdString();
        ASSERT_TRUE(reading.exact.has_value());
        EXPECT_EQ(reading.exact->raw(), c.cents * (vb::Currency::Scale / 100));
        EXPECT_EQ(core::typedAmountText(*reading.exact).toStdString(), c.shown);
    }
}

} // namespace
