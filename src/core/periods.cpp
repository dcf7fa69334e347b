/*
 * Turns a combo index and two dates into a stretch of whole days, tests a moment against it, and
 * gives the exclusive upper bound for a query. Times of day are cut off before days are compared
 * or stored.
 */
#include "core/periods.h"

#include <QDate>

namespace core {

namespace {

vb::Date dayOnly(vb::Date date)
{
    return vb::DateValue(date);
}

} // namespace

bool DateRange::contains(vb::Date date) const
{
    const vb::Date day = dayOnly(date);
    // A range whose last day precedes its first fails one of the two tests for every date.
    return first <= day && day <= last;
}

std::optional<DateRange> periodRange(int kind, vb::Date from, vb::Date to)
{
    switch (kind) {
    case static_cast<int>(PeriodKind::Year):
        return DateRange{vb::DateSerial(vb::Year(from), 1, 1), vb::DateSerial(vb::Year(to), 12, 31)};
    case static_cast<int>(PeriodKind::Month): {
        // The month's own length: the month after December 9999 is no date.
        const int year = vb::Year(to);
        const int month = vb::Month(to);
        // From 20/11/2023 to 3/2/2024 gives 1/11/2023 to 29/2/2024.
        return DateRange{vb::DateSerial(vb::Year(from), vb::Month(from), 1),
                         vb::DateSerial(year, month, QDate(year, month, 1).daysInMonth())};
    }
    case static_cast<int>(PeriodKind::Date):
        return DateRange{dayOnly(from), dayOnly(to)};
    default:
        return std::nullopt;
    }
}

vb::Variant dayAfter(const DateRange& range)
{
    if (vb::Year(range.last) >= 9999 && vb::Month(range.last) == 12 && vb::Day(range.last) == 31)
        return vb::Variant(QStringLiteral("9999-12-32"));
    // A serial counts days, so adding 1 to 31/1/2024 gives 1/2/2024.
    return vb::Variant(vb::Date(range.last.serial + 1));
}

} // namespace core
