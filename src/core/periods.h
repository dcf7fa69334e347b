#pragma once

#include "platform/vb/date.h"
#include "platform/vb/variant.h"

#include <optional>

// The periods that filters and reports choose with a "Per Anno", "Per Mese",
// "Per Data" combo and two dates. Each is one continuous stretch of days:
// by year from 1 January of the first date's year to 31 December of the
// second's; by month from the first day of the first date's month to the last
// day of the second's (November to February is four months); by date the two
// days themselves, both included.
namespace core {

enum class PeriodKind { Year = 0, Month = 1, Date = 2 };

struct DateRange {
    vb::Date first;   // the first day, no time of day
    vb::Date last;    // the last day, no time of day

    // A moment of any time of day within the stretch.
    bool contains(vb::Date date) const;
};

// The stretch of kind (the combo's list index) between from and to; nullopt
// for an index that is no period kind (-1: nothing selected). A time of day
// on from or to is ignored. When to falls before from the stretch is empty
// (last before first), so that it selects nothing.
std::optional<DateRange> periodRange(int kind, vb::Date from, vb::Date to);

// The bound values of a period condition on a date column, written
// "col >= ? AND col < ?" with first and dayAfter(): stored dates with a time
// of day within the last day count, and a bound date is stored text
// ("yyyy-MM-dd") that compares as the column's own. The day after the last
// day as a date; after 31/12/9999, the widest day a date picker takes, the
// text that follows every moment of that day as stored, since the year
// 10000 written out would sort before every other year.
vb::Variant dayAfter(const DateRange& range);

} // namespace core
