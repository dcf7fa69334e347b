// The amount helpers of a document line: currency arithmetic with four
// decimals, half-to-even, and the errors left to the calling handler.

#include "core/amounts.h"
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

} // namespace
