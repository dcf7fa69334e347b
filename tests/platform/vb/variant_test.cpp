/*
 * Checks how Variant values are built, converted, compared and joined under Visual Basic rules
 * with Italian text: comma for decimals, point for thousands, day before month. Several tests walk
 * a table of inputs through one conversion and then check apart the inputs that must raise a
 * numbered error. Two ways of reading numbers are kept distinct: CDbl takes Italian text whole or
 * refuses it, while Val reads a leading number with a decimal point. The date test fixes a shared
 * clock and has to release it again.
 */
#include "platform/vb/variant.h"

#include "support/errorexpect.h"

#include <gtest/gtest.h>

using vb::Variant;

namespace {

// Takes the day first, as the Italian texts in the tables do, and turns the parts round for QDate.
// They must form a real date, since QDate makes 31/2 invalid.
vb::Date dmy(int day, int month, int year)
{
    return vb::Date::fromQDate(QDate(year, month, day));
}

} // namespace

TEST(Variant, EmptyAndNullStayApart)
{
    const Variant empty;
    const Variant null = Variant::null();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(null.isNull());
    // Empty converts to empty text and 0, while Null has no value to convert and raises 94, the
    // Visual Basic error for invalid use of Null.
    EXPECT_EQ(vb::CStr(empty), QString());
    EXPECT_EQ(vb::CLng(empty), 0);
    EXPECT_VB_ERROR(vb::CStr(null), 94);
    EXPECT_VB_ERROR(vb::CLng(null), 94);
    EXPECT_TRUE(vb::Nz(null, Variant(7)).identical(Variant(7)));
    EXPECT_TRUE(vb::Nz(Variant(QStringLiteral("x"))).identical(Variant("x")));
}

TEST(Variant, ConstructorsPickTheOldSubtypes)
{
    EXPECT_EQ(Variant(5).type(), vb::VarType::Long);
    EXPECT_EQ(Variant(5LL).type(), vb::VarType::Long);
    EXPECT_EQ(Variant(5000000000LL).type(), vb::VarType::Double);
    EXPECT_EQ(Variant(5000000000LL).doubleValue(), 5000000000.0);
    EXPECT_EQ(Variant::integer(3).type(), vb::VarType::Integer);
    EXPECT_EQ(Variant(QByteArray("ab")).type(), vb::VarType::Binary);
    EXPECT_EQ(Variant(true).longValue(), -1);
    // Where long has 64 bits, the L suffix picks another constructor than LL above: it raises
    // Overflow instead of widening to Double.
    EXPECT_VB_ERROR(Variant(5000000000L), vb::ErrNo::Overflow);
}

TEST(Variant, CStrWritesItalianText)
{
    // Doubles are written with at most 15 significant digits, so 0.1 + 0.2, stored as
    // 0.30000000000000004, reads 0,3. Currency's raw value counts ten-thousandths: 123450 is
    // 12,345. A date without a time shows the date alone, and one on day 0 shows only its time, so
    // serial 0 is 00:00:00.
    const struct {
        Variant value;
        const char* expected;
    } cases[] = {
        {Variant(true), "Vero"},
        {Variant(false), "Falso"},
        {Variant(-42), "-42"},
        {Variant(12.5), "12,5"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(1.0 / 3.0), "0,333333333333333"},
        {Variant(1e15), "1E+15"},
        {Variant(0.00001), "1E-05"},
        {Variant(0.0001), "0,0001"},
        {Variant(-1234567.25), "-1234567,25"},
        {Variant(vb::Currency::fromRaw(123450)), "12,345"},
        {Variant(vb::Currency::fromRaw(-50000)), "-5"},
        {Variant(dmy(31, 1, 2024)), "31/01/2024"},
        {Variant(vb::Date(45322.5)), "31/01/2024 12:00:00"},
        {Variant(vb::Date(0.75)), "18:00:00"},
        {Variant(vb::Date(0)), "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::CStr(c.value), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(Variant, CLngRoundsHalfToEvenAndChecksRange)
{
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text is read as an Italian
    // number first, so 1.234,5 is 1234.5 and rounds to 1234.
    const struct {
        Variant value;
        std::int32_t expected;
    } cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(-2.6), -3},
        {Variant(2.4999), 2},
        {Variant(QStringLiteral("1.234,5")), 1234},
        {Variant(QStringLiteral(" 7 ")), 7},
        {Variant(vb::Currency::fromRaw(25000)), 2},
        {Variant(vb::Currency::fromRaw(35000)), 4},
        {Variant(true), -1},
        {Variant(2147483647.4), 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::CLng(c.value), c.expected) << qPrintable(vb::CStr(c.value));

    // Rounding comes before the range check: 2147483647.4 in the table rounds down and fits, while
    // 2147483647.5 rounds up to 2147483648 and overflows. Likewise -32768.4 still fits an Integer.
    EXPECT_VB_ERROR(vb::CLng(Variant(2147483647.5)), vb::ErrNo::Overflow);
    EXPECT_VB_ERROR(vb::CLng(Variant(-2147483649.0)), vb::ErrNo::Overflow);
    EXPECT_VB_ERROR(vb::CInt(Variant(32768)), vb::ErrNo::Overflow);
    EXPECT_EQ(vb::CInt(Variant(-32768.4)), -32768);
    EXPECT_VB_ERROR(vb::CLng(Variant(QStringLiteral("abc"))), vb::ErrNo::TypeMismatch);
}

TEST(Variant, TextReadsAsItalianNumber)
{
    // The point only groups thousands, so .5 is refused while ,5 is 0.5. Four hex digits are read
    // as a signed 16-bit number: &HFFFF is -1, but &HFF stays 255.
    const struct {
        const char* text;
        bool numeric;
        double value;
    } cases[] = {
        {"12,50", true, 12.5},
        {"1.234,56", true, 1234.56},
        {"-1.234.567", true, -1234567},
        {"+3", true, 3},
        {" 42 ", true, 42},
        {",5", true, 0.5},
        {"1,5E3", true, 1500},
        {"&HFF", true, 255},
        {"&HFFFF", true, -1},
        {"abc", false, 0},
        {"", false, 0},
        {"12,5,1", false, 0},
        {"12abc", false, 0},
        {"1E", false, 0},
        {"-", false, 0},
        {".5", false, 0},
    };
    for (const auto& c : cases) {
        const Variant text(QString::fromUtf8(c.text));
        EXPECT_EQ(vb::IsNumeric(text), c.numeric) << c.text;
        if (c.numeric)
            EXPECT_DOUBLE_EQ(vb::CDbl(text), c.value) << c.text;
        else
            EXPECT_VB_ERROR(vb::CDbl(text), vb::ErrNo::TypeMismatch);
    }
    EXPECT_TRUE(vb::IsNumeric(Variant()));
    EXPECT_FALSE(vb::IsNumeric(Variant::null()));
    EXPECT_FALSE(vb::IsNumeric(Variant(dmy(1, 1, 2024))));
}

TEST(Variant, ValReadsTheLeadingNumberWithAPoint)
{
    // Val stops at the first character that cannot continue the number instead of raising an
    // error, so 12,50 gives 12. Spaces are passed over: 1 2 3 reads 123.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12.50", 12.5},
        {"12,50", 12},
        {"  1 2 3 abc", 123},
        {"-3.5kg", -3.5},
        {"1.2.3", 1.2},
        {"2e3", 2000},
        {"&H10", 16},
        {"&h1fz", 31},
        {"&O17", 15},
        {"abc", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Variant, CDateReadsItalianDates)
{
    // The text 05/03 has no year and takes it from the clock, so the clock is fixed in 2024.
    vb::setClock([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 0)); });
    // A time is a fraction of a day: 13:30 adds 13.5 / 24 = 0.5625. A time alone falls on day 0,
    // so 18:00 is 0.75.
    const struct {
        const char* text;
        double serial;
    } cases[] = {
        {"31/01/2024", dmy(31, 1, 2024).serial},
        {"1/2/24", dmy(1, 2, 2024).serial},
        {"1/2/95", dmy(1, 2, 1995).serial},
        {"29/02/2024 13:30", dmy(29, 2, 2024).serial + 13.5 / 24},
        {"29/02/2024 13:30:36", dmy(29, 2, 2024).serial + (13 * 3600 + 30 * 60 + 36) / 86400.0},
        {"2024-01-31", dmy(31, 1, 2024).serial},
        {"05/03", dmy(5, 3, 2024).serial},
        {"31.12.2023", dmy(31, 12, 2023).serial},
        {"0.00.00", 0.0},
        {"18:00", 0.75},
    };
    for (const auto& c : cases) {
        const Variant text(QString::fromUtf8(c.text));
        EXPECT_TRUE(vb::IsDate(text)) << c.text;
        EXPECT_NEAR(vb::CDate(text).serial, c.serial, 1e-9) << c.text;
    }
    for (const char* bad : {"31/02/2024", "abc", "", "12/31/2024", "25:00", "1/2/3/4"}) {
        EXPECT_FALSE(vb::IsDate(Variant(QString::fromUtf8(bad)))) << bad;
        EXPECT_VB_ERROR(vb::CDate(Variant(QString::fromUtf8(bad))), vb::ErrNo::TypeMismatch);
    }
    EXPECT_DOUBLE_EQ(vb::CDate(Variant(45322.25)).serial, 45322.25);
    // Takes the fixed clock away, which would otherwise still tell June 2024 to later tests in the
    // same process.
    vb::setClock({});
}

TEST(Variant, CBoolAcceptsNumbersAndItalianWords)
{
    EXPECT_TRUE(vb::CBool(Variant(QStringLiteral("Vero"))));
    EXPECT_TRUE(vb::CBool(Variant(QStringLiteral("true"))));
    EXPECT_FALSE(vb::CBool(Variant(QStringLiteral("Falso"))));
    // Any value but zero is True; rounding 0,5 to a Long first would give 0 and so False.
    EXPECT_TRUE(vb::CBool(Variant(QStringLiteral("0,5"))));
    EXPECT_FALSE(vb::CBool(Variant(0)));
    EXPECT_TRUE(vb::CBool(Variant(-3)));
    EXPECT_VB_ERROR(vb::CBool(Variant(QStringLiteral("forse"))), vb::ErrNo::TypeMismatch);
}

TEST(Variant, CompareFollowsTheOldOperators)
{
    using vb::CompareMethod;
    EXPECT_EQ(vb::compare(Variant(2), Variant(10.5)), -1);
    // Against a number, text that reads as a number is compared by value, and other text such as
    // abc ranks above the number.
    EXPECT_EQ(vb::compare(Variant(10), Variant(QStringLiteral("9,5"))), 1);
    EXPECT_EQ(vb::compare(Variant(QStringLiteral("10")), Variant(9)), 1);
    EXPECT_EQ(vb::compare(Variant(10), Variant(QStringLiteral("abc"))), -1);
    EXPECT_EQ(vb::compare(Variant(QStringLiteral("10")), Variant(QStringLiteral("9"))), -1);   // as text
    EXPECT_EQ(vb::compare(Variant(QStringLiteral("abc")), Variant(QStringLiteral("ABC"))), 1);
    EXPECT_EQ(vb::compare(Variant(QStringLiteral("abc")), Variant(QStringLiteral("ABC")), CompareMethod::Text), 0);
    EXPECT_EQ(vb::compare(Variant(), Variant(0)), 0);
    EXPECT_EQ(vb::compare(Variant(), Variant(QString())), 0);
    EXPECT_EQ(vb::compare(Variant(vb::Currency::fromRaw(1)), Variant(0.0001)), 0);
    // The text is read as a date here; compared as text, 01/02/2024 would come before 31/01/2024
    // and give -1.
    EXPECT_EQ(vb::compare(Variant(dmy(1, 2, 2024)), Variant(QStringLiteral("31/01/2024"))), 1);
    // Null sorts first and equals only Null; callers test isNull() before.
    EXPECT_EQ(vb::compare(Variant::null(), Variant(-5)), -1);
    EXPECT_EQ(vb::compare(Variant(-5), Variant::null()), 1);
    EXPECT_EQ(vb::compare(Variant::null(), Variant::null()), 0);
}

TEST(Variant, ConcatCountsNullAsEmptyText)
{
    EXPECT_TRUE(vb::concat(Variant(QStringLiteral("N. ")), Variant(12)).identical(Variant("N. 12")));
    EXPECT_TRUE(vb::concat(Variant::null(), Variant(1.5)).identical(Variant("1,5")));
    EXPECT_TRUE(vb::concat(Variant::null(), Variant::null()).isNull());
    EXPECT_TRUE(vb::concat(Variant(), Variant(true)).identical(Variant("Vero")));
}
