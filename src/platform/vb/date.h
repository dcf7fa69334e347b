#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace vb {

// A date as the old runtime kept it: days since 30/12/1899 (day 0) with the
// time of day as the fraction. Days before day 0 count the fraction forward
// (-1.25 is 29/12/1899 06:00), as the old runtime did.
struct Date {
    double serial = 0.0;

    constexpr Date() = default;
    constexpr explicit Date(double s) : serial(s) {}
    constexpr auto operator<=>(const Date&) const = default;

    static Date fromQDateTime(const QDateTime& dt);
    static Date fromQDate(const QDate& d);
    QDateTime toQDateTime() const;
    QDate toQDate() const;
};

enum class DayOfWeek { UseSystem = 0, Sunday = 1, Monday = 2, Tuesday = 3, Wednesday = 4,
                       Thursday = 5, Friday = 6, Saturday = 7 };

Date DateSerial(int year, int month, int day);  // month and day overflow carry over
Date TimeSerial(int hour, int minute, int second);
Date DateAdd(const QString& interval, double number, Date date);
long long DateDiff(const QString& interval, Date from, Date to,
                   DayOfWeek firstDay = DayOfWeek::Sunday);
int DatePart(const QString& interval, Date date, DayOfWeek firstDay = DayOfWeek::Sunday);
int Weekday(Date date, DayOfWeek firstDay = DayOfWeek::Sunday);
int Year(Date date);
int Month(Date date);
int Day(Date date);
int Hour(Date date);
int Minute(Date date);
int Second(Date date);
Date DateValue(Date date);                      // the date part only
Date TimeValue(Date date);                      // the time part only

// The day of a date and its time, worked out once for a text that shows
// several of them.
struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int secondOfDay = 0;
    bool dayZero = false;                       // the date part is 0 (30/12/1899)
};
DateParts dateParts(Date date);

// The clock the program reads "now" from; tests replace it.
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);                     // an empty function restores the real clock
Date Now();
Date Today();                                   // the old Date function
QString MonthName(int month, bool abbreviate = false);   // Italian
QString WeekdayName(int weekday, bool abbreviate = false, DayOfWeek firstDay = DayOfWeek::Sunday);


// A date typed or stored as text under Italian settings: "dd/mm/yyyy", "d/m/yy"
// (years 00-29 are 2000-2029, 30-99 are 1930-1999), "dd/mm" in the current
// year, "yyyy-mm-dd", with "/", "-" or "." between the numbers, optionally
// followed by a time "hh:nn[:ss]" (also with "."), or a time alone.
// nullopt when the text is no valid date.
std::optional<Date> dateFromText(const QString& text);

// The text CStr gives a date under Italian settings: "dd/mm/yyyy", with
// " hh:nn:ss" when there is a time, and the time alone when the date part is 0.
QString dateText(Date date);
// The date part alone as "dd/mm/yyyy", as Format writes it with that pattern.
QString dayText(Date date);

} // namespace vb
