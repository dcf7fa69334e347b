/*
 * Pins down a money type that stores a 64-bit count of ten-thousandths, so raw 12346 means 1.2346.
 * Most checks compare raw(), which keeps floating-point tolerance out of the result. They cover
 * half-to-even rounding in conversion and multiplication, overflow and division by zero, and Round
 * for both Currency and double.
 */
#include "platform/vb/currency.h"

#include "support/errorexpect.h"

#include <gtest/gtest.h>
#include <limits>

using vb::Currency;

TEST(Currency, FromDoubleRoundsHalfToEvenAtTheFourthDecimal)
{
    const struct {
        double value;
        std::int64_t raw;
    } cases[] = {
        {1.23455, 12346},     // half, to the even 6
        {1.23465, 12346},     // half, to the even 6
        {0.00005, 0},         // half, to the even 0
        {0.00015, 2},         // binary value below the half, still a tie
        {0.00025, 2},
        {-0.00015, -2},
        {12.5, 125000},
        // Amounts as a double holds them, a hair off their digits.
        {2.675, 26750},
        {0.1 + 0.2, 3000},
        {-10.25, -102500},
        {1234.5678, 12345678},
        {9999999.99995, 100000000000},   // half, to the even 0
        {1.00004999, 10000},
        {123456789.123449, 1234567891234},
        {92233720368547.5, 922337203685475000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << c.value;
    // The largest amount is 922337203685477.5807, so 922337203685478 is the first whole number
    // past it, and the same holds on the negative side.
    for (const double outside : {922337203685478.0, -922337203685478.0, 9223372036854775453.0, -9.3e18, 1e300})
        EXPECT_EQ(errorNumberOf([&] { Currency::fromDouble(outside); }), vb::ErrNo::Overflow) << outside;
    EXPECT_VB_ERROR(Currency::fromDouble(std::numeric_limits<double>::infinity()), vb::ErrNo::Overflow);
}

TEST(Currency, ArithmeticIsExactAndChecked)
{
    const Currency price = Currency::fromRaw(123456);   // 12,3456
    const Currency quantity = Currency::fromRaw(30000); // 3
    // The raw product 123456 * 30000 is 3703680000 and carries the scale twice; dividing it by
    // 10000 once gives 370368, that is 37.0368.
    EXPECT_EQ((price * quantity).raw(), 370368);
    EXPECT_EQ((Currency::fromRaw(1) * Currency::fromRaw(5000)).raw(), 0);      // 0,00005 to even
    EXPECT_EQ((Currency::fromRaw(3) * Currency::fromRaw(5000)).raw(), 2);      // 0,00015 to even
    EXPECT_EQ((Currency::fromLong(10) / Currency::fromLong(3)).raw(), 33333);
    EXPECT_EQ((Currency::fromLong(-10) / Currency::fromLong(3)).raw(), -33333);
    EXPECT_EQ((Currency::fromLong(100) * 0.22).raw(), 220000);
    EXPECT_EQ((Currency::fromDouble(0.1) + Currency::fromDouble(0.2)).raw(), 3000);
    EXPECT_DOUBLE_EQ(Currency::fromRaw(9223372036854775807).toDouble(), 922337203685477.5807);

    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_VB_ERROR(max + Currency::fromRaw(1), vb::ErrNo::Overflow);
    // -max is one above the smallest 64-bit value, so subtracting 1 would still fit and it takes 2
    // to overflow.
    EXPECT_VB_ERROR(-max - Currency::fromRaw(2), vb::ErrNo::Overflow);
    EXPECT_VB_ERROR(max * Currency::fromLong(2), vb::ErrNo::Overflow);
    EXPECT_VB_ERROR(price / Currency(), vb::ErrNo::DivisionByZero);
    EXPECT_VB_ERROR(price / 0.0, vb::ErrNo::DivisionByZero);
}

TEST(Currency, RoundToDecimalsHalfToEven)
{
    // Two decimals means a multiple of 100 in raw units. 12350 lies midway between 12300 and
    // 12400, and 124 is the even choice; 12251 is past the middle of its interval and simply goes
    // up.
    const struct {
        std::int64_t raw;
        int decimals;
        std::int64_t expected;
    } cases[] = {
        {12350, 2, 12400},   // 1,235 -> 1,24
        {12250, 2, 12200},   // 1,225 -> 1,22
        {12251, 2, 12300},
        {-12250, 2, -12200},
        {25000, 0, 20000},
        {35000, 0, 40000},
        {12345, 4, 12345},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Round(Currency::fromRaw(c.raw), c.decimals).raw(), c.expected) << c.raw;
}

TEST(Currency, RoundOfADoubleTreatsTheShownDigitsAsExact)
{
    EXPECT_DOUBLE_EQ(vb::Round(2.675, 2), 2.68);   // binary 2.67499999...
    EXPECT_DOUBLE_EQ(vb::Round(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(vb::Round(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(vb::Round(2.5), 2.0);
    EXPECT_DOUBLE_EQ(vb::Round(-3.5), -4.0);
    // The digits 9.995 are midway between 9.99 and 10.00, and the even last digit carries into the
    // whole part.
    EXPECT_DOUBLE_EQ(vb::Round(9.995, 2), 10.0);
    EXPECT_DOUBLE_EQ(vb::Round(1234.5678, 2), 1234.57);
    EXPECT_EQ(vb::Round(123456789012345678.0, 2), 123456789012345678.0);   // nothing to round
    EXPECT_VB_ERROR(vb::Round(1.0, -1), vb::ErrNo::InvalidProcedureCall);
}
