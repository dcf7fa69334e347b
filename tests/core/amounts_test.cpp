// The amount helpers of a document line: currency arithmetic with four
// decimals, half-to-even, and the errors left to the calling handler.

#include "core/amounts.h"
#include "platform/vb/format.h"
#include "support/errorexpect.h"

#include <gtest/gtest.h>

using namespace ModGenerale;
using vb::Currency;

namespace {

Currency money(double value)
{
    return Currency::fromDouble(value);
}

struct AmountCase {
    const char* name;
    Currency (*compute)(Currency, Currency);
    double amount;
    double rate;
    double expected;
};

Currency ivaInclusive(Currency amount, Currency rate) { return CalcolaIva(amount, rate, true); }
Currency ivaNet(Currency amount, Currency rate) { return CalcolaIva(amount, rate, false); }

class AmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountTest, GivesTheExpectedCurrencyValue)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.compute(money(c.amount), money(c.rate)).raw(), money(c.expected).raw());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AmountTest,
    ::testing::Values(
        AmountCase{"ImponibileDi122al22", CalcolaImponibile, 122, 22, 100},
        AmountCase{"ImponibileQuattroDecimali", CalcolaImponibile, 100, 20, 83.3333},
        AmountCase{"ImponibileEsente", CalcolaImponibile, 99.99, 0, 99.99},
        AmountCase{"PercentualePariInferiore", CalcolaPercentuale, 0.0001, 50, 0},        // 0.00005: the tie goes to the even digit
        AmountCase{"IvaInclusa", ivaInclusive, 122, 22, 22},
        AmountCase{"IvaInclusaResto", ivaInclusive, 100, 20, 16.6667},
        AmountCase{"IvaScorporata", ivaNet, 100, 22, 22},
        AmountCase{"LordoDi100al22", CalcolaLordo, 100, 22, 122},
        AmountCase{"LordoArrotondato", CalcolaLordo, 0.0003, 50, 0.0005},              // 0.00015 rounds to 0.0002 first
        AmountCase{"PercentualeNulla", CalcolaPercentuale, 250, 0, 0},
        AmountCase{"PercentualeNegativa", CalcolaPercentuale, 250, -10, 0},
        AmountCase{"Percentuale", CalcolaPercentuale, 250, 10, 25},
        AmountCase{"ImportoQuantitaNulla", CalcolaImporto, 12.5, 0, 0},
        AmountCase{"ImportoQuantitaNegativa", CalcolaImporto, 12.5, -2, 0},
        AmountCase{"ImportoPariInferiore", CalcolaImporto, 12.5, 3.3333, 41.6662}),   // 41.66625: the tie goes to the even digit
    [](const auto& info) { return std::string(info.param.name); });

TEST(AmountTotals, NetPartPlusVatIsAlwaysTheAmount)
{
    for (double amount : {0.01, 1.0, 33.33, 100.0, 122.0, 999.99, 123456.7891})
        for (double rate : {0.0, 4.0, 10.0, 20.0, 21.0, 22.0})
            EXPECT_EQ((CalcolaImponibile(money(amount), money(rate)) + CalcolaIva(money(amount), money(rate), true)).raw(),
                      money(amount).raw()) << amount << " " << rate;
}

TEST(AmountErrors, RateOfMinusHundredAndOverflowRaise)
{
    EXPECT_EQ(errorNumberOf([] { CalcolaImponibile(money(10), money(-100)); }), vb::ErrNo::DivisionByZero);
    EXPECT_EQ(errorNumberOf([] { CalcolaIva(money(10), money(-100), true); }), vb::ErrNo::DivisionByZero);
    EXPECT_EQ(errorNumberOf([] { CalcolaImporto(Currency::fromLong(900000000000000LL), money(100)); }), vb::ErrNo::Overflow);
    EXPECT_EQ(errorNumberOf([] { CalcolaLordo(Currency::fromLong(900000000000000LL), money(100)); }), vb::ErrNo::Overflow);
}

// The one rounding of amounts to the cent: halves away from zero, on the
// digits an amount shows, whether it comes as a double (a column read from
// the database, a sum made in SQL) or as a currency value.
TEST(AmountRounding, HalfCentsGoAwayFromZero)
{
    struct Case {
        double value;
        double cents;   // the rounded amount
    };
    const Case cases[] = {
        {2.365, 2.37},   {-2.365, -2.37}, {2.375, 2.38},    {-2.375, -2.38},  {0.005, 0.01},  {-0.005, -0.01},
        {0.015, 0.02},   {0.025, 0.03},   {-0.025, -0.03},  {13.115, 13.12},  {1.005, 1.01},  {2.675, 2.68},
        {-2.675, -2.68}, {0.0049, 0},     {-0.0049, 0},     {0.104, 0.10},    {0.1049, 0.10}, {1234567.895, 1234567.90},
        {0, 0},          {2.36, 2.36},    {10.75 * 22 / 100, 2.37},            {0.25 * 10 / 100, 0.03},
    };
    for (const Case& c : cases) {
        const Currency expected = money(c.cents);
        EXPECT_EQ(core::roundToCents(c.value), expected) << c.value;
        EXPECT_EQ(core::roundToCents(money(c.value)), expected) << c.value;
        EXPECT_EQ(core::roundToCents(vb::Variant(c.value)), expected) << c.value;
        EXPECT_EQ(core::roundToCents(vb::Variant(money(c.value))), expected) << c.value;
        // What is rounded is what Format writes.
        EXPECT_EQ(vb::Format(vb::Variant(c.value), QStringLiteral("#,##0.00")),
                  vb::Format(vb::Variant(expected), QStringLiteral("#,##0.00"))) << c.value;
    }
    EXPECT_EQ(core::roundToCents(vb::Variant::null()), Currency());
    EXPECT_EQ(core::roundToCents(vb::Variant(QStringLiteral("2,365"))), money(2.37));
    EXPECT_EQ(errorNumberOf([] { core::roundToCents(1e17); }), vb::ErrNo::Overflow);
}

// A rate's VAT is computed exactly on the amount's four decimals, then
// rounded to the cent by the same rule.
TEST(AmountRounding, VatOfARateRoundsItsExactValueToTheCent)
{
    struct Case {
        double amount;
        double rate;
        double vat;
    };
    const Case cases[] = {
        {1.04, 10, 0.10},      {0.52, 20, 0.10},    {10.75, 22, 2.37},   {-10.75, 22, -2.37}, {0.25, 10, 0.03},
        {-0.25, 10, -0.03},    {100, 4.5, 4.50},    {0.1111, 4.5, 0.00}, {0.0227, 22, 0.00},  {0.0228, 22, 0.01},
        {123456.7891, 22, 27160.49}, {0, 22, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::vatToCents(money(c.amount), c.rate), money(c.vat)) << c.amount << " at " << c.rate;
}

} // namespace
