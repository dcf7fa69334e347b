#include "core/periods.h"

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
    return first <= day && day <= last;
}

std::optional<DateRange> periodRange(int kind, vb::Date from, vb::Date to)
{
    switch (kind) {
    case static_cast<int>(PeriodKind::Year):
        return DateRange{vb::DateSerial(vb::Year(from), 1, 1), vb::DateSerial(vb::Year(to), 12, 31)};
    case static_cast<int>(PeriodKind::Month):
        // Day 0 of the month after is the last day of the month.
        return DateRange{vb::DateSerial(vb::Year(from), vb::Month(from), 1),
                         vb::DateSerial(vb::Year(to), vb::Month(to) + 1, 0)};
    case static_cast<int>(PeriodKind::Date):
        return DateRange{dayOnly(from), dayOnly(to)};
    default:
        return std::nullopt;
    }
}

vb::Date dayAfter(const DateRange& range)
{
    return vb::Date(range.last.serial + 1);
}

} // namespace core
