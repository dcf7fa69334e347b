/*
 * Checks a date type that holds its value in one double: whole days counted from 30 December 1899,
 * with the time of day as the fraction. The functions under test build, shift, compare and take
 * apart such values. Most cases build a date with dmy and compare it as text, while raw serials
 * are checked where the encoding itself matters. Names and the system's first weekday are expected
 * to be Italian. The clock behind Now and Today is shared state, so the test that replaces it also
 * restores it.
 */
#include "platform/vb/date.h"

#include "support/errorexpect.h"

#include <gtest/gtest.h>

using vb::Date;
using vb::DayOfWeek;

namespace {

// Takes the day first, whereas QDate takes the year first.
Date dmy(int day, int month, int year)
{
    return Date::fromQDate(QDate(year, month, day));
}

// The text leaves out the time at midnight and the date on day 0, so an expected string without a
// time also checks that the time is exactly midnight.
QString text(Date date)
{
    return vb::dateText(date);
}

} // namespace

TEST(Date, DayNumbersCountFrom30December1899)
{
    EXPECT_EQ(dmy(30, 12, 1899).serial, 0.0);
    EXPECT_EQ(dmy(1, 1, 1900).serial, 2.0);
    EXPECT_EQ(dmy(31, 1, 2024).serial, 45322.0);
    // Before day 0 the fraction still counts forward.
    EXPECT_EQ(text(Date(-1.25)), QStringLiteral("29/12/1899 06:00:00"));
    // The whole part picks the day and the size of the fraction the time: -1 is 29 December and
    // .25 is 06:00. Plain arithmetic would give 18:00 on the 28th instead.
    EXPECT_EQ(Date::fromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).serial, -1.25);
    EXPECT_EQ(Date(45322.75).toQDateTime(), QDateTime(QDate(2024, 1, 31), QTime(18, 0)));
}

TEST(Date, DateSerialCarriesOverflowingMonthsAndDays)
{
    // Month 0 is December of the year before and day 0 the last day of the month before, so month
    // -11 of 2024 is January 2023. Two-digit years get a century: 24 becomes 2024 and 95 becomes
    // 1995.
    const struct {
        int year, month, day;
        const char* expected;
    } cases[] = {
        {2024, 13, 1, "01/01/2025"},
        {2024, 3, 0, "29/02/2024"},
        {2023, 3, 0, "28/02/2023"},
        {2024, 0, 1, "01/12/2023"},
        {2024, -11, 1, "01/01/2023"},
        {2024, 1, 32, "01/02/2024"},
        {2024, 12, 31 + 31, "31/01/2025"},
        {24, 5, 1, "01/05/2024"},
        {95, 5, 1, "01/05/1995"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(vb::DateSerial(c.year, c.month, c.day)), QString::fromUtf8(c.expected)) << c.expected;
    EXPECT_VB_ERROR(vb::DateSerial(10000, 1, 1), vb::ErrNo::InvalidProcedureCall);
    // 25 hours is day 1 at 01:00. Minus one hour is 23:00 on day -1, stored as about -1.958.
    EXPECT_EQ(text(vb::TimeSerial(25, 0, 0)), QStringLiteral("31/12/1899 01:00:00"));
    EXPECT_EQ(text(vb::TimeSerial(-1, 0, 0)), QStringLiteral("29/12/1899 23:00:00"));
}

TEST(Date, DateAddClampsToTheMonthsLastDay)
{
    // "m" means months and "n" minutes, in either letter case. Month, quarter and year steps keep
    // the day where it exists and otherwise take the month's last one: 30 November plus a quarter
    // gives 28 February 2025. The time of day is kept.
    const struct {
        const char* interval;
        double number;
        Date from;
        const char* expected;
    } cases[] = {
        {"m", 1, dmy(31, 1, 2024), "29/02/2024"},
        {"m", 1, dmy(31, 1, 2023), "28/02/2023"},
        {"m", -1, dmy(31, 3, 2024), "29/02/2024"},
        {"m", 12, dmy(15, 6, 2024), "15/06/2025"},
        {"M", -13, dmy(15, 1, 2024), "15/12/2022"},
        {"yyyy", 1, dmy(29, 2, 2024), "28/02/2025"},
        {"q", 1, dmy(30, 11, 2024), "28/02/2025"},
        {"d", 30, dmy(15, 2, 2024), "16/03/2024"},
        {"d", -1, dmy(1, 1, 2024), "31/12/2023"},
        {"ww", 2, dmy(25, 12, 2024), "08/01/2025"},
        {"h", 25, dmy(31, 12, 2024), "01/01/2025 01:00:00"},
        {"n", -1, dmy(1, 1, 2024), "31/12/2023 23:59:00"},
        {"s", 90, Date(dmy(1, 1, 2024).serial + 0.5), "01/01/2024 12:01:30"},
        {"m", 1, Date(dmy(31, 1, 2024).serial + 0.25), "29/02/2024 06:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(vb::DateAdd(QString::fromUtf8(c.interval), c.number, c.from)), QString::fromUtf8(c.expected))
            << c.interval << " " << c.number << " " << qPrintable(text(c.from));
    EXPECT_VB_ERROR(vb::DateAdd(QStringLiteral("x"), 1, dmy(1, 1, 2024)), vb::ErrNo::InvalidProcedureCall);
    // 2024 + 8000 is past 9999, the last year accepted.
    EXPECT_VB_ERROR(vb::DateAdd(QStringLiteral("yyyy"), 8000, dmy(1, 1, 2024)), vb::ErrNo::InvalidProcedureCall);
}

TEST(Date, DateDiffCountsBoundariesCrossed)
{
    // The intervals count boundaries, not elapsed time, so 23:45 to 00:14 is one hour. "w" is
    // different: 1 to 14 January is 13 days, which hold one full week. "ww" counts starts of a
    // week.
    const struct {
        const char* interval;
        Date from, to;
        long long expected;
    } cases[] = {
        {"d", dmy(31, 12, 2023), dmy(1, 1, 2024), 1},
        {"d", Date(dmy(1, 1, 2024).serial + 0.9), dmy(2, 1, 2024), 1},
        {"m", dmy(31, 1, 2024), dmy(1, 2, 2024), 1},
        {"yyyy", dmy(31, 12, 2023), dmy(1, 1, 2024), 1},
        {"m", dmy(1, 3, 2024), dmy(1, 1, 2024), -2},
        {"q", dmy(31, 3, 2024), dmy(1, 4, 2024), 1},
        {"w", dmy(1, 1, 2024), dmy(14, 1, 2024), 1},
        {"ww", dmy(6, 1, 2024), dmy(7, 1, 2024), 1},    // Saturday to Sunday
        {"h", Date(0.99), Date(1.01), 1},
        {"n", dmy(1, 1, 2024), Date(dmy(1, 1, 2024).serial + 1.5 / 24), 90},
        {"s", Date(-1.5), Date(0.5), 86400},
        {"s", Date(-0.5), Date(0.5), 0},   // the same moment written twice,
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::DateDiff(QString::fromUtf8(c.interval), c.from, c.to), c.expected) << c.interval;
    // With weeks starting on Monday, Saturday and Sunday fall in the same week, so no boundary is
    // crossed.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("ww"), dmy(6, 1, 2024), dmy(7, 1, 2024), DayOfWeek::Monday), 0);
}

TEST(Date, WeekdayDependsOnTheFirstDayOfTheWeek)
{
    const Date wednesday = dmy(31, 1, 2024);
    const struct {
        DayOfWeek firstDay;
        int expected;
    } cases[] = {
        {DayOfWeek::Sunday, 4},
        {DayOfWeek::Monday, 3},
        {DayOfWeek::Wednesday, 1},
        {DayOfWeek::Thursday, 7},
        {DayOfWeek::UseSystem, 3},   // Italian weeks start on Monday
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Weekday(wednesday, c.firstDay), c.expected) << static_cast<int>(c.firstDay);
        EXPECT_EQ(vb::DatePart(QStringLiteral("w"), wednesday, c.firstDay), c.expected);
    }
    EXPECT_EQ(vb::WeekdayName(1, false, DayOfWeek::Monday), QStringLiteral("lunedì"));
    EXPECT_EQ(vb::WeekdayName(1), QStringLiteral("domenica"));
    EXPECT_EQ(vb::MonthName(8), QStringLiteral("agosto"));
    EXPECT_EQ(vb::MonthName(12, true), QStringLiteral("dic"));
}

TEST(Date, PartsOfADateAndTime)
{
    // 59.6 seconds round to 60, which carries into the minute: 13:05:59.6 reads as 13:06:00.
    const Date moment(dmy(29, 2, 2024).serial + (13 * 3600 + 5 * 60 + 59.6) / 86400.0);
    EXPECT_EQ(vb::Year(moment), 2024);
    EXPECT_EQ(vb::Month(moment), 2);
    EXPECT_EQ(vb::Day(moment), 29);
    EXPECT_EQ(vb::Hour(moment), 13);
    EXPECT_EQ(vb::Minute(moment), 6);   // rounded to the second
    EXPECT_EQ(vb::Second(moment), 0);
    EXPECT_EQ(vb::DatePart(QStringLiteral("q"), moment), 1);
    // 31 days of January plus 29 make day 60.
    EXPECT_EQ(vb::DatePart(QStringLiteral("y"), moment), 60);
    // Week 1 holds 1 January and weeks start on Sunday by default, so Sunday the 7th already opens
    // week 2.
    EXPECT_EQ(vb::DatePart(QStringLiteral("ww"), dmy(7, 1, 2024)), 2);   // 1/1/2024 is a Monday
    EXPECT_EQ(vb::DateValue(moment).serial, dmy(29, 2, 2024).serial);
    EXPECT_EQ(text(vb::TimeValue(moment)), QStringLiteral("13:06:00"));
    // Near midnight the rounding carries into the next day.
    EXPECT_EQ(vb::Day(Date(dmy(29, 2, 2024).serial + 0.9999999)), 1);
}

TEST(Date, ClockCanBeReplacedAndRestored)
{
    vb::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15, 700)); });
    // The 700 milliseconds are cut off, not rounded up to 16 seconds.
    EXPECT_EQ(text(vb::Now()), QStringLiteral("05/03/2024 09:30:15"));
    EXPECT_EQ(text(vb::Today()), QStringLiteral("05/03/2024"));
    // An empty function brings back the real clock; otherwise later tests in this process would
    // still get the fixed moment.
    vb::setClock({});
    EXPECT_EQ(vb::Today().toQDate(), QDate::currentDate());
}
