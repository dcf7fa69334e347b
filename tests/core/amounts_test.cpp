// The amount helpers of a document line: the one rounding to the cent, a
// line's figures and its unit prices each worked out exactly and rounded
// once, and the errors left to the calling handler.

#include "core/amounts.h"
#include "platform/vb/format.h"
#include "support/errorexpect.h"
#include "support/linecalculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using vb::Currency;

namespace {

Currency money(double value)
{
    return Currency::fromDouble(value);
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
using linecalculator::Cents;
using linecalculator::halfUp;

Currency ofCents(Cents cents)
{
    return Currency::fromRaw(cents * 100);
}

// A price in cents, a quantity in thousandths and a discount in hundredths
// of a per cent as the program reads them.
Currency price(Cents cents) { return ofCents(cents); }
Currency quantity(Cents thousandths) { return Currency::fromRaw(thousandths * 10); }
Currency percent(Cents hundredths) { return Currency::fromRaw(hundredths * 100); }

using linecalculator::Figures;

Figures centsOf(const core::LineFigures& line)
{
    const auto cents = [](Currency value) {
        EXPECT_EQ(value.raw() % 100, 0) << "not a whole cent";
        return Cents(value.raw() / 100);
    };
    return {cents(line.order), cents(line.discount), cents(line.taxable), cents(line.vat), cents(line.total)};
}

Figures figuresOf(Cents p, Cents q, Cents d, Cents rate)
{
    return centsOf(core::lineFigures(price(p), quantity(q), percent(d), static_cast<double>(rate) / 100));
}

// Every figure of a line follows from the figures before it as shown: 19,51%
// of the order amount 10.014,02 is 1.953,74, whatever the exact product
// price x quantity x (100% - discount) would round to (8.060,29).
TEST(LineFigures, EachFigureFollowsFromTheShownOnesBeforeIt)
{
    struct Case {
        Cents price;       // cents
        Cents quantity;    // thousandths
        Cents discount;    // hundredths of a per cent
        Cents rate;        // hundredths of a per cent
        Figures shown;     // worked out by hand
    };
    const Case cases[] = {
        {225338, 4444, 1951, 2200, {1001402, 195374, 806028, 177326, 983354}},
        {2499, 1005, 0, 2200, {2511, 0, 2511, 552, 3063}},          // 25,11495: not 25,1150 and then 25,12
        {99, 1000, 50, 2200, {99, 0, 99, 22, 121}},                  // 0,495 cents of discount round to none
        {18515, 1127, 3552, 2200, {20866, 7412, 13454, 2960, 16414}},
        {-2656, 1685, 4511, 2200, {-4475, -2019, -2456, -540, -2996}},   // halves away from zero, as Format writes them
        {1001, 500, 1000, 1000, {501, 50, 451, 45, 496}},            // 10% of 5,01, not of 5,005
        {-1001, 500, 1000, 1000, {-501, -50, -451, -45, -496}},
        {-25, 500, 0, 2200, {-13, 0, -13, -3, -16}},
        {-91966, 4956, 1250, 2200, {-455783, -56973, -398810, -87738, -486548}},
        {33333, 3333, 1234, 400, {111099, 13710, 97389, 3896, 101285}},
        {12345, 2335, 3333, 450, {28826, 9608, 19218, 865, 20083}},  // a rate with decimals
        {1000, 1000, 10000, 2200, {1000, 1000, 0, 0, 0}},            // the whole discounted
        {1000, 1000, 15000, 2000, {1000, 1500, -500, -100, -600}},   // a discount above 100 leaves a negative line
        {1000, 1000, -500, 2000, {1000, 0, 1000, 200, 1200}},        // a negative discount is none
        {1000, 0, 1000, 2000, {0, 0, 0, 0, 0}},                      // no quantity, no amount
        {1000, -2000, 0, 2000, {0, 0, 0, 0, 0}},                     // nor a negative one
        {1000, 1000, 0, 0, {1000, 0, 1000, 0, 1000}},                // a zero rate
        {1000, 1000, 0, 100100, {1000, 0, 1000, 0, 1000}},           // a zero-rate code (1001): no VAT
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " x " << c.quantity << " less " << c.discount << " at " << c.rate);
        EXPECT_EQ(linecalculator::figures(c.price, c.quantity, c.discount, c.rate), c.shown);   // the table itself
        EXPECT_EQ(figuresOf(c.price, c.quantity, c.discount, c.rate), c.shown);
    }
    // Every two-decimal price of a sweep, negative ones among them, by every
    // three-decimal quantity and two-decimal discount of another.
    for (Cents p = -19999; p <= 1000001; p += 9973)
        for (Cents q = 1; q <= 10000; q += 373)
            for (Cents d : {0, 50, 125, 1000, 1951, 3333, 4511, 9999})
                for (Cents rate : {0, 450, 2200}) {
                    SCOPED_TRACE(testing::Message() << p << " x " << q << " less " << d << " at " << rate);
                    ASSERT_EQ(figuresOf(p, q, d, rate), linecalculator::figures(p, q, d, rate));
                }
}

TEST(LineFigures, OutOfTheCurrencyRangeRaisesOverflow)
{
    const Currency huge = Currency::fromLong(900000000000000LL);
    EXPECT_EQ(errorNumberOf([&] { core::lineFigures(huge, money(100), {}, 0); }), vb::ErrNo::Overflow);
    EXPECT_EQ(errorNumberOf([&] { core::lineFigures(huge, money(1), money(-1), 0); }), 0);   // a negative discount is none
    EXPECT_EQ(errorNumberOf([&] { core::lineFigures(huge, money(1), money(500), 0); }), vb::ErrNo::Overflow);
    EXPECT_EQ(errorNumberOf([&] {
                  core::lineFigures(huge, money(1), Currency::fromRaw(std::numeric_limits<std::int64_t>::max()), 0);
              }),
              vb::ErrNo::Overflow);
    EXPECT_EQ(errorNumberOf([&] { core::lineFigures(huge, money(1), {}, 22); }), vb::ErrNo::Overflow);   // the total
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


// A share of an amount is its exact quotient rounded once to the cent, half
// up, never first to four decimals (200,99 / 200 = 1,00495: 1,00, not
// 1,0050 and then 1,01).
TEST(AmountShares, AShareRoundsTheExactQuotientOnce)
{
    struct Case {
        Cents amount;
        long parts;
        Cents share;   // worked out by hand
    };
    const Case cases[] = {
        {20099, 200, 100}, {10150, 101, 100}, {20099, 600, 33}, {5, 2, 3},   {-5, 2, -3},
        {5, -2, -3},       {10000, 3, 3333},  {20000, 3, 6667}, {1, 3, 0},   {10149, 101, 100},
        {10151, 101, 101}, {1, 2, 1},         {0, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::shareToCents(ofCents(c.amount), c.parts), ofCents(c.share)) << c.amount << " / " << c.parts;
    EXPECT_EQ(errorNumberOf([] { core::shareToCents(money(10), 0); }), vb::ErrNo::DivisionByZero);
}

} // namespace
