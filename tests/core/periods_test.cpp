// Periods chosen by year, month or date are one continuous stretch of days,
// and Italian number texts are numbers only in their one format.

#include "core/italiannumbers.h"
#include "core/periods.h"

#include <gtest/gtest.h>

namespace {

vb::Date day(int y, int m, int d)
{
    return vb::DateSerial(y, m, d);
}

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
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, c.first);
    EXPECT_EQ(range->last, c.last);
    EXPECT_EQ(core::dayAfter(*range), vb::Date(c.last.serial + 1));
}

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
    EXPECT_TRUE(range->contains(vb::Date(day(2023, 3, 16).serial + 0.99)));
    EXPECT_FALSE(range->contains(vb::Date(day(2023, 3, 14).serial + 0.99)));
    EXPECT_FALSE(range->contains(day(2023, 3, 17)));
    const auto reversed = core::periodRange(2, day(2023, 3, 16), day(2023, 3, 15));
    ASSERT_TRUE(reversed);
    EXPECT_FALSE(reversed->contains(day(2023, 3, 15)));
}

struct NumberCase {
    const char* text;
    std::optional<double> value;
};

class ItalianNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ItalianNumberTest, ReadsOnlyTheItalianFormat)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(core::parseItalianNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ItalianNumberTest,
    ::testing::Values(NumberCase{"1234", 1234.0}, NumberCase{"1.234", 1234.0}, NumberCase{"1.234.567,5", 1234567.5},
                      NumberCase{" 0,25 ", 0.25}, NumberCase{",5", 0.5}, NumberCase{"-12,5", -12.5},
                      NumberCase{"+3", 3.0}, NumberCase{"0", 0.0}, NumberCase{"4.5", std::nullopt},
                      NumberCase{"1.23", std::nullopt}, NumberCase{"1234.567", std::nullopt},
                      NumberCase{"1,2,3", std::nullopt}, NumberCase{"12a", std::nullopt},
                      NumberCase{"-", std::nullopt}, NumberCase{",", std::nullopt}, NumberCase{"", std::nullopt},
                      NumberCase{"1.", std::nullopt}, NumberCase{".123", std::nullopt},
                      NumberCase{"1e5", std::nullopt}, NumberCase{"1 000", std::nullopt}));

} // namespace
