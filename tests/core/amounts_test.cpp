// The amount helpers of a document line: currency arithmetic with four
// decimals, half-to-even, and the errors left to the calling handler; the
// line's amount and its unit prices worked out exactly and rounded once.

#include "core/amounts.h"
#include "platform/vb/format.h"
#include "support/errorexpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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

namespace {

// Whole cents, worked out here apart from the program.
using Cents = long long;

// num / den (den > 0), halves away from zero.
Cents halfUp(Cents num, Cents den)
{
    return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

Currency ofCents(Cents cents)
{
    return Currency::fromRaw(cents * 100);
}

// A price in cents, a quantity in thousandths and a discount in hundredths
// of a per cent as the program reads them.
Currency price(Cents cents) { return ofCents(cents); }
Currency quantity(Cents thousandths) { return Currency::fromRaw(thousandths * 10); }
Currency percent(Cents hundredths) { return Currency::fromRaw(hundredths * 100); }

// The line's amount: price x quantity x (100% - discount), rounded once.
Cents lineCents(Cents priceCents, Cents thousandths, Cents discountHundredths)
{
    if (thousandths <= 0)
        return 0;
    const Cents left = 10000 - std::max<Cents>(discountHundredths, 0);
    return halfUp(priceCents * thousandths * left, 1000 * 10000);
}

// A line's amount is price x quantity less its discount, worked out exactly
// and rounded once to the cent: never first to four decimals and then to
// the cent, never the discount on an order amount already rounded.
TEST(LineAmount, IsTheExactAmountRoundedOnce)
{
    struct Case {
        Cents price;       // cents
        Cents quantity;    // thousandths
        Cents discount;    // hundredths of a per cent
        Cents amount;      // the expected cents, worked out by hand
    };
    const Case cases[] = {
        {2499, 1005, 0, 2511},        // 25,11495: not 25,1150 and then 25,12
        {99, 1000, 50, 99},           // 0,99 less 0,50% = 0,98505: not 0,99 - 0,01
        {91966, 4956, 0, 455783},     // 4.557,83496
        {-2499, 1005, 0, -2511},      // a negative price rounds the same way, away from zero
        {25, 500, 0, 13},             // 0,125: the half cent goes up
        {-25, 500, 0, -13},
        {1, 5, 0, 0},                 // 0,00005
        {10005, 1000, 1000, 9005},    // 100,05 less 10% = 90,045
        {1000, 1000, 10000, 0},       // the whole discounted
        {1000, 1000, 15000, -500},    // a discount above 100 leaves a negative line
        {1000, 1000, -500, 1000},     // a negative discount is none
        {1000, 0, 0, 0},              // no quantity, no amount
        {1000, -2000, 0, 0},          // nor a negative one
        {33333, 3333, 1234, 97389},   // 333,33 x 3,333 less 12,34% = 973,8928...
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " x " << c.quantity << " less " << c.discount);
        EXPECT_EQ(lineCents(c.price, c.quantity, c.discount), c.amount);   // the table itself
        EXPECT_EQ(core::lineAmount(price(c.price), quantity(c.quantity), percent(c.discount)), ofCents(c.amount));
    }
    // Every two-decimal price of a sweep by every three-decimal quantity and
    // discount of another: the exact amount, rounded once.
    for (Cents p = -1999; p <= 100001; p += 997)
        for (Cents q = 1; q <= 10000; q += 373)
            for (Cents d : {0, 50, 125, 1000, 3333, 9999}) {
                SCOPED_TRACE(testing::Message() << p << " x " << q << " less " << d);
                ASSERT_EQ(core::lineAmount(price(p), quantity(q), percent(d)), ofCents(lineCents(p, q, d)));
            }
}

TEST(LineAmount, OutOfTheCurrencyRangeRaisesOverflow)
{
    EXPECT_EQ(errorNumberOf([] { core::lineAmount(Currency::fromLong(900000000000000LL), money(100), {}); }),
              vb::ErrNo::Overflow);
    EXPECT_EQ(errorNumberOf([] { core::lineAmount(Currency::fromLong(900000000000000LL), money(1), money(-1)); }),
              0);   // a negative discount is none
    EXPECT_EQ(errorNumberOf([] { core::lineAmount(Currency::fromLong(900000000000000LL), money(1), money(500)); }),
              vb::ErrNo::Overflow);
    EXPECT_EQ(errorNumberOf([] {
                  core::lineAmount(Currency::fromLong(900000000000000LL), money(1),
                                   Currency::fromRaw(std::numeric_limits<std::int64_t>::max()));
              }),
              vb::ErrNo::Overflow);
}

// A unit price's other side, gross of a net price or net of a gross one,
// is its exact value rounded once to the cent.
TEST(LineAmount, UnitPricesRoundTheirExactValueOnce)
{
    struct Case {
        Cents amount;   // cents
        Cents rate;     // hundredths of a per cent
    };
    const Case cases[] = {
        {11, 450},       // gross 0,114950: not 0,1150 and then 0,12
        {1000, 2200},    {1, 2200},   {-1075, 2200}, {5, 1000}, {8333, 2000}, {12345, 400},
        {100, 0},        {99999, 2100}, {1149, 450},  {12, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate);
        EXPECT_EQ(core::grossToCents(ofCents(c.amount), percent(c.rate)),
                  ofCents(halfUp(c.amount * (10000 + c.rate), 10000)));
        EXPECT_EQ(core::netToCents(ofCents(c.amount), percent(c.rate)),
                  ofCents(halfUp(c.amount * 10000, 10000 + c.rate)));
    }
    EXPECT_EQ(core::grossToCents(ofCents(11), percent(450)), ofCents(11));
    for (Cents gross = 1; gross <= 30000; gross += 7)
        for (Cents rate : {400, 450, 500, 1000, 2000, 2100, 2200}) {
            SCOPED_TRACE(testing::Message() << gross << " at " << rate);
            ASSERT_EQ(core::netToCents(ofCents(gross), percent(rate)), ofCents(halfUp(gross * 10000, 10000 + rate)));
            ASSERT_EQ(core::grossToCents(ofCents(gross), percent(rate)),
                      ofCents(halfUp(gross * (10000 + rate), 10000)));
        }
    EXPECT_EQ(errorNumberOf([] { core::netToCents(money(10), money(-100)); }), vb::ErrNo::DivisionByZero);
    EXPECT_EQ(errorNumberOf([] { core::netToCents(money(0), money(-100)); }), vb::ErrNo::Overflow);
}

} // namespace
