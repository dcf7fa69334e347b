/*
 * Does calendar and clock arithmetic on dates held as a day serial with the time as its fraction.
 * The serial is first put on a continuous time line and rounded to whole seconds; parts() then
 * splits those seconds into a calendar day and a second of the day for the functions that work by
 * month, week or field, while shorter units are added or subtracted as plain seconds. fromLinear()
 * restores the special encoding of days before day 0 on the way back. Now() and Today() read a
 * replaceable clock, which is shared state guarded by a mutex.
 */
#include "date.h"

#include "error.h"
#include "rounding.h"

#include <QStringList>
#include <cmath>
#include <mutex>

namespace vb {

namespace {

const QDate DayZero(1899, 12, 30);
constexpr qint64 SecondsPerDay = 86400;

// The serial on a continuous time line: days before day 0 keep their time
// as a positive fraction, so -1.25 (29/12/1899 06:00) lies at -0.75.
double toLinear(double serial)
{
    if (serial >= 0)
        return serial;
    const double day = std::trunc(serial);
    return day + (day - serial);
}

// The inverse of toLinear(). Floor gives the day and a fraction that is never negative; before day
// 0 that fraction is subtracted again, so -0.75 splits into day -1 and 0.25 and comes back as
// -1.25.
double fromLinear(double linear)
{
    const double day = std::floor(linear);
    const double fraction = linear - day;
    if (day >= 0)
        return day + fraction;
    return day - fraction;
}

// Whole seconds on the continuous time line, rounded as the old runtime
// rounded every date to the second.
qint64 linearSeconds(Date date)
{
    // Rounding happens after toLinear(), because on the raw serial a later time before day 0 is a
    // smaller number.
    return std::llround(toLinear(date.serial) * SecondsPerDay);
}

Date fromLinearSeconds(qint64 seconds)
{
    // Floor division, since plain integer division would round negative seconds towards zero. For
    // -64800 the day is -1 and the second of the day 21600, that is 06:00 on 29/12/1899.
    const qint64 day = seconds >= 0 ? seconds / SecondsPerDay : -((-seconds + SecondsPerDay - 1) / SecondsPerDay);
    const qint64 secondOfDay = seconds - day * SecondsPerDay;
    return Date(fromLinear(static_cast<double>(day) + static_cast<double>(secondOfDay) / SecondsPerDay));
}

struct Parts {
    QDate date;
    int secondOfDay = 0;
};

// Splits after rounding to the second, so a time within the last half second of a day comes out as
// 00:00:00 of the next day, with date and time still agreeing.
Parts parts(Date date)
{
    const qint64 seconds = linearSeconds(date);
    qint64 day = seconds / SecondsPerDay;
    qint64 secondOfDay = seconds % SecondsPerDay;
    // The remainder of a negative count is negative; borrowing a day brings it into 0 to 86399.
    if (secondOfDay < 0) {
        secondOfDay += SecondsPerDay;
        day -= 1;
    }
    return {DayZero.addDays(day), static_cast<int>(secondOfDay)};
}

void checkYear(const QDate& date)
{
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        raise(ErrNo::InvalidProcedureCall);
}

Date fromDateAndSeconds(const QDate& date, qint64 secondOfDay)
{
    return fromLinearSeconds(DayZero.daysTo(date) * SecondsPerDay + secondOfDay);
}

// Counts months from year 0 with January as 0, so that adding months carries into the year by
// itself. A day the target month lacks becomes its last day: 31/01/2024 plus one month is
// 29/02/2024.
QDate addMonthsClamped(const QDate& date, long long months)
{
    const long long total = static_cast<long long>(date.year()) * 12 + (date.month() - 1) + months;
    const long long year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const int month = static_cast<int>(total - year * 12) + 1;
    // Checked before the year is narrowed to int, so a huge month count cannot wrap into a
    // plausible year.
    if (year < 100 || year > 9999)
        raise(ErrNo::InvalidProcedureCall);
    const QDate first(static_cast<int>(year), month, 1);
    return QDate(first.year(), first.month(), std::min(date.day(), first.daysInMonth()));
}

// Sunday = 1 ... Saturday = 7, as the old runtime numbered the days.
int sundayBasedDay(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 before 1 is added.
    return date.dayOfWeek() % 7 + 1;
}

int firstDayNumber(DayOfWeek firstDay)
{
    // Italian settings start the week on Monday.
    return firstDay == DayOfWeek::UseSystem ? static_cast<int>(DayOfWeek::Monday) : static_cast<int>(firstDay);
}

// The day on or before date on which its week starts.
QDate weekStart(const QDate& date, DayOfWeek firstDay)
{
    // Adding 7 keeps the offset in 0 to 6. A Sunday in a week starting on Monday gives (1 - 2 + 7)
    // % 7 = 6 days back.
    const int offset = (sundayBasedDay(date) - firstDayNumber(firstDay) + 7) % 7;
    return date.addDays(-offset);
}

// Rounds towards minus infinity where / rounds towards zero: floorDiv(-1, 60) is -1, not 0. This
// keeps month and time boundaries evenly spaced across zero.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::mutex clockMutex;
Clock& currentClock()
{
    static Clock clock;
    return clock;
}

QDateTime clockNow()
{
    // The installed function runs while the lock is held, and the mutex is not recursive, so a
    // clock must not call Now(), Today() or setClock() itself.
    std::lock_guard lock(clockMutex);
    return currentClock() ? currentClock()() : QDateTime::currentDateTime();
}

const char* const MonthNames[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio",
                                  "agosto", "settembre", "ottobre", "novembre", "dicembre"};
const char* const DayNames[] = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};

} // namespace

// Keeps milliseconds; fromLinear() gives dates before day 0 their forward-counting fraction.
Date Date::fromQDateTime(const QDateTime& dt)
{
    const QTime time = dt.time();
    const double fraction = time.msecsSinceStartOfDay() / (SecondsPerDay * 1000.0);
    return Date(fromLinear(static_cast<double>(DayZero.daysTo(dt.date())) + fraction));
}

Date Date::fromQDate(const QDate& d)
{
    return Date(static_cast<double>(DayZero.daysTo(d)));
}

QDateTime Date::toQDateTime() const
{
    const Parts p = parts(*this);
    return QDateTime(p.date, QTime::fromMSecsSinceStartOfDay(p.secondOfDay * 1000));
}

QDate Date::toQDate() const
{
    return parts(*this).date;
}

Date DateSerial(int year, int month, int day)
{
    // Two-digit years fall in the window the old runtime used.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Months outside 1 to 12 carry into the year: month 14 of 2024 is February 2025, and month 0
    // is December of the year before. The two-digit window has already been applied to the year as
    // passed, not to the carried one.
    const long long months = static_cast<long long>(year) * 12 + (month - 1);
    const long long normYear = floorDiv(months, 12);
    const int normMonth = static_cast<int>(months - normYear * 12) + 1;
    if (normYear < 100 || normYear > 9999)
        raise(ErrNo::InvalidProcedureCall);
    // The day is an offset from the first of the month, so day 0 of March 2024 gives 29/02/2024.
    const QDate result = QDate(static_cast<int>(normYear), normMonth, 1).addDays(static_cast<qint64>(day) - 1);
    checkYear(result);
    return Date::fromQDate(result);
}

// Parts outside their usual range carry over instead of failing: 25 hours gives day 1 at 01:00,
// and minus one minute gives 23:59 on the day before day 0.
Date TimeSerial(int hour, int minute, int second)
{
    return fromLinearSeconds(static_cast<qint64>(hour) * 3600 + static_cast<qint64>(minute) * 60 + second);
}

Date DateAdd(const QString& interval, double number, Date date)
{
    const QString unit = interval.toLower();
    // The number is rounded to whole units first, so a fraction of a month or day is not added as
    // hours.
    const long long n = static_cast<long long>(detail::roundHalfEven(number));
    const Parts p = parts(date);
    Date result;
    if (unit == QLatin1String("yyyy")) {
        // Years, quarters and months work on the calendar day and put the time of day back
        // unchanged; the units below have a fixed length and are added as seconds.
        result = fromDateAndSeconds(addMonthsClamped(p.date, n * 12), p.secondOfDay);
    } else if (unit == QLatin1String("q")) {
        result = fromDateAndSeconds(addMonthsClamped(p.date, n * 3), p.secondOfDay);
    } else if (unit == QLatin1String("m")) {
        result = fromDateAndSeconds(addMonthsClamped(p.date, n), p.secondOfDay);
    } else if (unit == QLatin1String("d") || unit == QLatin1String("y") || unit == QLatin1String("w")) {
        // All three units add single days here, "w" included; whole weeks are "ww".
        result = fromLinearSeconds(linearSeconds(date) + n * SecondsPerDay);
    } else if (unit == QLatin1String("ww")) {
        result = fromLinearSeconds(linearSeconds(date) + n * 7 * SecondsPerDay);
    } else if (unit == QLatin1String("h")) {
        result = fromLinearSeconds(linearSeconds(date) + n * 3600);
    } else if (unit == QLatin1String("n")) {
        result = fromLinearSeconds(linearSeconds(date) + n * 60);
    } else if (unit == QLatin1String("s")) {
        result = fromLinearSeconds(linearSeconds(date) + n);
    } else {
        raise(ErrNo::InvalidProcedureCall);
    }
    checkYear(result.toQDate());
    return result;
}

long long DateDiff(const QString& interval, Date from, Date to, DayOfWeek firstDay)
{
    const QString unit = interval.toLower();
    const Parts a = parts(from);
    const Parts b = parts(to);
    // Calendar days only, so 23:59 to 00:01 the next day already counts as 1.
    const long long days = a.date.daysTo(b.date);
    // Years, quarters and months count the boundaries crossed, not full periods: 31/12/2023 to
    // 01/01/2024 is one year.
    if (unit == QLatin1String("yyyy"))
        return b.date.year() - a.date.year();
    if (unit == QLatin1String("q"))
        return (b.date.year() * 4LL + (b.date.month() - 1) / 3) - (a.date.year() * 4LL + (a.date.month() - 1) / 3);
    if (unit == QLatin1String("m"))
        return (b.date.year() * 12LL + b.date.month()) - (a.date.year() * 12LL + a.date.month());
    if (unit == QLatin1String("d") || unit == QLatin1String("y"))
        return days;
    // "w" counts full spans of seven days, while "ww" counts the week starts crossed and so
    // depends on firstDay.
    if (unit == QLatin1String("w"))
        return days / 7;
    if (unit == QLatin1String("ww"))
        return weekStart(a.date, firstDay).daysTo(weekStart(b.date, firstDay)) / 7;
    const qint64 sa = linearSeconds(from);
    const qint64 sb = linearSeconds(to);
    // Counts the full hours passed on the clock: 10:59 to 11:00 gives 1. Flooring each side keeps
    // this true before day 0.
    if (unit == QLatin1String("h"))
        return floorDiv(sb, 3600) - floorDiv(sa, 3600);
    if (unit == QLatin1String("n"))
        return floorDiv(sb, 60) - floorDiv(sa, 60);
    if (unit == QLatin1String("s"))
        return sb - sa;
    raise(ErrNo::InvalidProcedureCall);
}

int DatePart(const QString& interval, Date date, DayOfWeek firstDay)
{
    const QString unit = interval.toLower();
    const Parts p = parts(date);
    if (unit == QLatin1String("yyyy"))
        return p.date.year();
    if (unit == QLatin1String("q"))
        return (p.date.month() - 1) / 3 + 1;
    if (unit == QLatin1String("m"))
        return p.date.month();
    if (unit == QLatin1String("y"))
        return p.date.dayOfYear();
    if (unit == QLatin1String("d"))
        return p.date.day();
    if (unit == QLatin1String("w"))
        return Weekday(date, firstDay);
    if (unit == QLatin1String("ww")) {
        // The week that holds 1 January is week 1.
        const QDate first(p.date.year(), 1, 1);
        // With weeks starting on Sunday, week 1 of 2024 begins on 31/12/2023, so Sunday 07/01/2024
        // is in week 2.
        return static_cast<int>(weekStart(first, firstDay).daysTo(weekStart(p.date, firstDay)) / 7) + 1;
    }
    if (unit == QLatin1String("h"))
        return p.secondOfDay / 3600;
    if (unit == QLatin1String("n"))
        return p.secondOfDay / 60 % 60;
    if (unit == QLatin1String("s"))
        return p.secondOfDay % 60;
    raise(ErrNo::InvalidProcedureCall);
}

int Weekday(Date date, DayOfWeek firstDay)
{
    // The position within a week that starts on firstDay, from 1 to 7; a Sunday is 7 when the week
    // starts on Monday.
    return (sundayBasedDay(parts(date).date) - firstDayNumber(firstDay) + 7) % 7 + 1;
}

int Year(Date date) { return parts(date).date.year(); }
int Month(Date date) { return parts(date).date.month(); }
int Day(Date date) { return parts(date).date.day(); }
int Hour(Date date) { return parts(date).secondOfDay / 3600; }
int Minute(Date date) { return parts(date).secondOfDay / 60 % 60; }
int Second(Date date) { return parts(date).secondOfDay % 60; }

DateParts dateParts(Date date)
{
    const Parts p = parts(date);
    int year = 0, month = 0, day = 0;
    p.date.getDate(&year, &month, &day);
    return {year, month, day, p.secondOfDay, p.date == DayZero};
}

Date DateValue(Date date)
{
    return Date::fromQDate(parts(date).date);
}

Date TimeValue(Date date)
{
    // Built from the split second of the day, so the result lies from 0 up to but not including 1,
    // also for dates before day 0.
    return Date(parts(date).secondOfDay / static_cast<double>(SecondsPerDay));
}

void setClock(Clock clock)
{
    std::lock_guard lock(clockMutex);
    currentClock() = std::move(clock);
}

Date Now()
{
    const QDateTime now = clockNow();
    // Whole seconds, as the old clock gave them.
    const QDateTime trimmed(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return Date::fromQDateTime(trimmed);
}

Date Today()
{
    return Date::fromQDate(clockNow().date());
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        raise(ErrNo::InvalidProcedureCall);
    const QString name = QString::fromUtf8(MonthNames[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QString WeekdayName(int weekday, bool abbreviate, DayOfWeek firstDay)
{
    if (weekday < 1 || weekday > 7)
        raise(ErrNo::InvalidProcedureCall);
    // Turns the position back into an index from Sunday = 0, so firstDay must be the one given to
    // Weekday(). With Monday first, 1 gives index 1 (lunedì) and 7 wraps to 0 (domenica).
    const int sundayBased = (weekday - 1 + firstDayNumber(firstDay) - 1) % 7;
    const QString name = QString::fromUtf8(DayNames[sundayBased]);
    return abbreviate ? name.left(3) : name;
}

} // namespace vb
