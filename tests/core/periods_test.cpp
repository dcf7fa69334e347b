// Periods chosen by year, month or date are one continuous stretch of days,
// Italian number texts are numbers only in their one format, and amounts
// are written as Format writes them.

#include "support/databasesandbox.h"

#include "core/italiannumbers.h"
#include "core/periods.h"
#include "core/query.h"
#include "platform/vb/format.h"
#include "support/seeding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// GoogleTest finds this through the namespace of its argument, and QString lives in the global
// one, so it must stay outside the unnamed namespace. It makes a failed comparison print readable
// text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

vb::Date day(int y, int m, int d)
{
    return vb::DateSerial(y, m, d);
}

// kind chooses how the picked dates from and to are widened: 0 to whole years, 1 to whole months,
// 2 not at all. first and last are the days expected, both included.
struct PeriodCase {
    const char* name;
    int kind;
    vb::Date from;
    vb::Date to;
    vb::Date first;
    vb::Date last;
};

class PeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodTest, StretchesFromTheFirstToTheLastDay)
{
    const PeriodCase& c = GetParam();
    const auto range = core::periodRange(c.kind, c.from, c.to);
    // The range is optional, and reading it while empty would be undefined, so the test stops here
    // if there is none.
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, c.first);
    EXPECT_EQ(range->last, c.last);
    // The calendar of vb::Date ends with the year 9999, so the day after its last day cannot be
    // compared as a date; the tests on stored dates cover that end.
    if (vb::Year(c.last) < 9999) {
        EXPECT_EQ(core::dayAfter(*range).toDate(), vb::Date(c.last.serial + 1));
    }
}

// For whole months, 10 November 2023 to 3 February 2024 becomes 1 November to 29 February, the
// length of the last month coming from its own year, here a leap year. In the last case the
// fractions .75 and .5 are 18:00 and noon, and both are dropped.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PeriodTest,
    ::testing::Values(
        PeriodCase{"YearsWhole", 0, day(2023, 3, 15), day(2024, 2, 2), day(2023, 1, 1), day(2024, 12, 31)},
        PeriodCase{"MonthsWhole", 1, day(2023, 3, 15), day(2023, 5, 20), day(2023, 3, 1), day(2023, 5, 31)},
        PeriodCase{"MonthsAcrossTheYearEnd", 1, day(2023, 11, 10), day(2024, 2, 3), day(2023, 11, 1),
                   day(2024, 2, 29)},
        PeriodCase{"DecemberEndsOnThe31st", 1, day(2023, 12, 5), day(2023, 12, 5), day(2023, 12, 1),
                   day(2023, 12, 31)},
        PeriodCase{"TheCalendarsLastMonth", 1, day(9999, 11, 5), day(9999, 12, 5), day(9999, 11, 1),
                   day(9999, 12, 31)},
        PeriodCase{"DatesBothIncluded", 2, day(2023, 3, 15), day(2024, 2, 2), day(2023, 3, 15), day(2024, 2, 2)},
        PeriodCase{"TimeOfDayIgnored", 2, vb::Date(day(2023, 3, 15).serial + 0.75),
                   vb::Date(day(2023, 3, 16).serial + 0.5), day(2023, 3, 15), day(2023, 3, 16)}),
    [](const auto& info) { return std::string(info.param.name); });

// Any kind outside 0 to 2 is tested by its nearest neighbours, -1 and 3; both give no range, and
// the dates do not matter.
TEST(Period, NoKindSelectedMeansNoPeriod)
{
    EXPECT_FALSE(core::periodRange(-1, day(2023, 1, 1), day(2023, 1, 2)));
    EXPECT_FALSE(core::periodRange(3, day(2023, 1, 1), day(2023, 1, 2)));
}

TEST(Period, ContainsEveryMomentOfItsDaysAndNoneOutside)
{
    const auto range = core::periodRange(2, day(2023, 3, 15), day(2023, 3, 16));
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->contains(day(2023, 3, 15)));
    // A date is a count of days with the time as its fraction, so .99 is 23:45:36. It belongs to
    // the last day here and, in the next line, to the day before the first.
    EXPECT_TRUE(range->contains(vb::Date(day(2023, 3, 16).serial + 0.99)));
    EXPECT_FALSE(range->contains(vb::Date(day(2023, 3, 14).serial + 0.99)));
    EXPECT_FALSE(range->contains(day(2023, 3, 17)));
    // Dates picked in reverse still give a range, but one that does not hold even the day it ends
    // on.
    const auto reversed = core::periodRange(2, day(2023, 3, 16), day(2023, 3, 15));
    ASSERT_TRUE(reversed);
    EXPECT_FALSE(reversed->contains(day(2023, 3, 15)));
}

// A period's bounds bound to "DATA_FATT >= ? AND DATA_FATT < ?" against dates
// as the program stores them: every moment of the first and last day is in,
// the moments either side are out, up to the last day a date picker takes.
class PeriodOnStoredDates : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        openNewDatabase();
        // The rows sit close to the edges that matter: one second before 2026, midnight and
        // evening of the same day, the following midnight, and both ends of the calendar's last
        // day.
        for (const char* date : {"2025-12-31 23:59:59", "2026-01-01", "2026-05-03", "2026-05-03 18:30:00", "2026-05-04",
                                 "9999-12-30 12:00:00", "9999-12-31", "9999-12-31 23:59:59"})
            testwrites::executeBound(QStringLiteral("INSERT INTO FATTURE (TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT) "
                                                    "VALUES ('F', '001', 1, 2026, ?)"),
                                     {vb::Variant(QString::fromLatin1(date))});
    }

    static QStringList datesWithin(const core::DateRange& range)
    {
        // The upper bound is the midnight after the last day, and it is excluded. Comparing with
        // "<= last" would stop at that day's first moment and lose the row of 18:30.
        return programRows(core::BoundQuery{QStringLiteral("SELECT DATA_FATT FROM FATTURE WHERE DATA_FATT >= ? AND "
                                                           "DATA_FATT < ? ORDER BY DATA_FATT"),
                                            {vb::Variant(range.first), vb::Variant(core::dayAfter(range))}});
    }
};

TEST_F(PeriodOnStoredDates, HoldsEveryMomentOfItsDaysUpToTheLastDayAPickerTakes)
{
    // For 3 May the bounds are 3 May and 4 May: midnight and 18:30 are in, and the row at midnight
    // of 4 May is out. Periods ending on 31/12/9999 need an upper bound beyond the last date there
    // is, or the row of 23:59:59 would be lost. A row at midnight is listed without a time.
    struct Case {
        const char* name;
        int kind;
        vb::Date from;
        vb::Date to;
        QStringList dates;
    } cases[] = {
        {"one day, its evening in", 2, day(2026, 5, 3), day(2026, 5, 3), {"03/05/2026", "03/05/2026 18:30:00"}},
        {"a year", 0, day(2026, 7, 1), day(2026, 7, 1), {"01/01/2026", "03/05/2026", "03/05/2026 18:30:00", "04/05/2026"}},
        {"to the last day",
         2,
         day(2026, 1, 1),
         day(9999, 12, 31),
         {"01/01/2026", "03/05/2026", "03/05/2026 18:30:00", "04/05/2026", "30/12/9999 12:00:00", "31/12/9999",
          "31/12/9999 23:59:59"}},
        {"years to the last", 0, day(9999, 1, 1), day(9999, 1, 1), {"30/12/9999 12:00:00", "31/12/9999", "31/12/9999 23:59:59"}},
        {"months to the last", 1, day(9999, 12, 31), day(9999, 12, 31),
         {"30/12/9999 12:00:00", "31/12/9999", "31/12/9999 23:59:59"}},
        {"the last day alone", 2, day(9999, 12, 31), day(9999, 12, 31), {"31/12/9999", "31/12/9999 23:59:59"}},
        {"the day before the last", 2, day(9999, 12, 30), day(9999, 12, 30), {"30/12/9999 12:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto range = core::periodRange(c.kind, c.from, c.to);
        ASSERT_TRUE(range);
        EXPECT_EQ(datesWithin(*range), c.dates);
    }
}

// No value means that the text must be refused, which is different from reading it as 0.
struct NumberCase {
    const char* text;
    std::optional<double> value;
};

class ItalianNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ItalianNumberTest, ReadsOnlyTheItalianFormat)
{
    const NumberCase& c = GetParam();
    // The doubles are compared exactly, without a tolerance.
    EXPECT_EQ(core::parseItalianNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// "1.234" is a thousand and more, but "1234.567" has four digits before its point, so that point
// can only be a decimal one. "0.500" is a half, because a lone zero cannot lead a thousands group,
// whereas "01.000" is read as 1000. Once a comma is there, points may only separate well-formed
// groups: "1234.567,5" and "0.234,5" are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ItalianNumberTest,
    ::testing::Values(NumberCase{"1234", 1234.0}, NumberCase{"1.234", 1234.0}, NumberCase{"1.234.567,5", 1234567.5},
                      NumberCase{" 0,25 ", 0.25}, NumberCase{",5", 0.5}, NumberCase{"-12,5", -12.5},
                      NumberCase{"+3", 3.0}, NumberCase{"0", 0.0},
                      // A point before a group of three digits separates thousands...
                      NumberCase{"1.000", 1000.0}, NumberCase{"1.500", 1500.0}, NumberCase{"-12.345", -12345.0},
                      // ...any other single point is the keypad's decimal key.
                      NumberCase{"4.5", 4.5}, NumberCase{"1.23", 1.23}, NumberCase{"1234.567", 1234.567},
                      NumberCase{"0.500", 0.5}, NumberCase{"01.000", 1000.0}, NumberCase{"1.", 1.0},
                      NumberCase{".123", 0.123},
                      NumberCase{"-.5", -0.5}, NumberCase{"1.5000", 1.5},
                      NumberCase{"1.5,3", std::nullopt}, NumberCase{"1.234.5", std::nullopt},
                      NumberCase{"1.2.3", std::nullopt}, NumberCase{"0.234,5", std::nullopt},
                      NumberCase{"1234.567,5", std::nullopt}, NumberCase{".", std::nullopt},
                      NumberCase{"1,2,3", std::nullopt}, NumberCase{"12a", std::nullopt},
                      NumberCase{"-", std::nullopt}, NumberCase{",", std::nullopt}, NumberCase{"", std::nullopt},
                      NumberCase{"1e5", std::nullopt}, NumberCase{"1 000", std::nullopt}));

// A bound compared with printed cents is read digit for digit, in
// ten-thousandths, never through a binary fraction.
TEST(ItalianAmounts, ReadExactlyOrNotAtAll)
{
    // "0,300000" passes because the digits beyond the fourth decimal are zeros, while "0,30001" is
    // refused and not rounded. 9223372036854775807 is the largest 64-bit integer, so one
    // ten-thousandth more has no representation and gives no amount.
    const struct {
        const char* text;
        std::optional<std::int64_t> tenThousandths;
    } cases[] = {
        {"0,30", 3000},
        {"0,1", 1000},
        {"1.234,5678", 12345678},
        {"-,5", -5000},
        {"+3", 30000},
        {"0,300000", 3000},
        {"922.337.203.685.477,5807", 9223372036854775807},
        {"-922.337.203.685.477,5807", -9223372036854775807},
        {"0,30001", std::nullopt},
        {"922.337.203.685.477,5808", std::nullopt},
        {"1e5", std::nullopt},
        {"4.5", 45000},
        {"1.000", 10000000},
        {"1.5,3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<vb::Currency> amount = core::parseItalianAmount(QString::fromUtf8(c.text));
        // Raw units are compared, so no conversion to double can hide a difference in the last
        // digit.
        EXPECT_EQ(amount ? std::optional(amount->raw()) : std::nullopt, c.tenThousandths) << c.text;
    }
}

} // namespace

// The document windows' boxes and lines grid, the VAT window and every
// printed row write their amounts without reading the pattern: whatever the
// value, they must read as Format writes it.
TEST(AmountTexts, WrittenAsFormatWritesThem)
{
    // vb::Format is the reference and no expected text is spelled out, so a change of the pattern
    // here must go with one in amountText. The sweep at the end multiplies by 3.7 from 0.001 to
    // below 1e13, which gives 29 magnitudes, each also negated, rounded to cents and moved by half
    // a cent, where rounding is most delicate.
    const QString pattern = QStringLiteral("#,##0.00");
    // 2.675 has no exact double and lies just below the half cent it seems to stand on, while
    // -0.0049 rounds to zero and puts the sign in question. 9.2e15 lies beyond 2^53, where a
    // double has no cents left, and 1e300 fits no integer of cents. The others are null, empty,
    // not a number, or of types other than double.
    const vb::Variant values[] = {
        vb::Variant::null(),
        vb::Variant(),
        vb::Variant(0.0),
        vb::Variant(-0.0),
        vb::Variant(1234.5),
        vb::Variant(-1234567.891),
        vb::Variant(2.675),
        vb::Variant(0.005),
        vb::Variant(-0.0049),
        vb::Variant(999999.995),
        vb::Variant(0.1 + 0.2),
        vb::Variant(1e15),
        vb::Variant(9.2e15),
        vb::Variant(1e300),
        vb::Variant(std::numeric_limits<double>::quiet_NaN()),
        vb::Variant(vb::Currency::fromRaw(-125)),
        vb::Variant(vb::Currency::fromRaw(123456789)),
        vb::Variant(std::int32_t(-7)),
        vb::Variant(std::int16_t(250)),
        vb::Variant(true),
        vb::Variant(QStringLiteral("1.234,5")),
        vb::Variant(QStringLiteral("  ")),
        vb::Variant(QStringLiteral("abc")),
        vb::Variant(vb::DateSerial(2011, 3, 12)),
    };
    for (const vb::Variant& value : values)
        EXPECT_EQ(core::amountText(value), vb::Format(value, pattern)) << value.toString().toStdString();
    // The grid's amounts come as doubles read from the database: a sweep over
    // the magnitudes of prices and amounts, with cents and without.
    for (double whole = 0.001; whole < 1e13; whole *= 3.7)
        for (double value : {whole, -whole, std::round(whole * 100) / 100, whole + 0.005})
            ASSERT_EQ(core::amountText(vb::Variant(value)), vb::Format(vb::Variant(value), pattern)) << value;
}
