#include "core/settingrules.h"

namespace core {

namespace {

// A stored number is read as it was saved: digits only.
bool digitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<long> storedWhole(const NumberRule& rule, const QString& stored)
{
    if (!digitsOnly(stored))
        return std::nullopt;
    const NumberReading reading = readNumber(rule, stored);
    if (!reading.value)
        return std::nullopt;
    return long(*reading.value);
}

} // namespace

NumberRule schedulePeriodRule()
{
    // Up to a year ahead.
    return NumberRule::wholeNumber(QStringLiteral("Periodo di default dello scadenzario"), 1, 366, false);
}

NumberRule keptCopiesRule()
{
    return NumberRule::wholeNumber(QStringLiteral("Numero massimo di backup da conservare"), 1, HighestCode, false);
}

std::optional<SchedulePeriod> readSchedulePeriod(const QString& stored)
{
    if (stored == QLatin1String("m"))
        return SchedulePeriod{SchedulePeriod::Kind::Month, 0};
    if (stored == QLatin1String("s"))
        return SchedulePeriod{SchedulePeriod::Kind::Week, 0};
    const std::optional<long> days = storedWhole(schedulePeriodRule(), stored);
    if (!days)
        return std::nullopt;
    return SchedulePeriod{SchedulePeriod::Kind::Days, *days};
}

std::optional<QString> storedSchedulePeriod(const QString& typedDays)
{
    const NumberReading reading = readNumber(schedulePeriodRule(), typedDays);
    if (!reading.value)
        return std::nullopt;
    return wholeText(*reading.value);
}

std::optional<long> readKeptCopies(const QString& stored)
{
    return storedWhole(keptCopiesRule(), stored);
}

} // namespace core
