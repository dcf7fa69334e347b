#pragma once

#include "core/numberboxes.h"

#include <QString>
#include <optional>

// The rules of the stored settings that are numbers, in one place for the
// windows that save them and for the start that reads them back: a value is
// checked by its box's rule when it is saved and read back by the same rule.
namespace core {

// The schedule's default period of days ("A scelta"): a whole number of days
// from today, today included.
NumberRule schedulePeriodRule();
// The number of backup copies the clean-up keeps.
NumberRule keptCopiesRule();

// The schedule's default period as stored: "m" the current month, "s" the
// current week, otherwise a number of days under schedulePeriodRule (digits
// only, as saved).
struct SchedulePeriod {
    enum class Kind { Month, Week, Days };
    Kind kind = Kind::Month;
    long days = 0;
};
inline const QString DefaultSchedulePeriod = QStringLiteral("m");
// The stored period; nothing when it cannot be read.
std::optional<SchedulePeriod> readSchedulePeriod(const QString& stored);
// The period a box of days stores: the number of days as digits; nothing when
// the rule refuses the text.
std::optional<QString> storedSchedulePeriod(const QString& typedDays);

// The stored number of copies the clean-up keeps; nothing when it cannot be
// read.
std::optional<long> readKeptCopies(const QString& stored);
inline constexpr long DefaultKeptCopies = 10;

} // namespace core
