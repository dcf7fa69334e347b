/*
 * Puts stored dates into pickers and tracks in whole_ whether a record's load got through, steps
 * included.
 */
#include "core/storedrecords.h"

#include "core/errorreport.h"
#include "platform/widgets/datepicker.h"

#include <QDateTime>

namespace core {

void showStoredDate(widgets::DatePicker* picker, vb::Date stored)
{
    const QDate day = stored.toQDateTime().date();
    // The range must take in the day before setValue is given it.
    if (day < picker->minDate().toQDate())
        picker->setMinDate(vb::Date::fromQDate(day));
    if (day > picker->maxDate().toQDate())
        picker->setMaxDate(vb::Date::fromQDate(day));
    picker->setValue(vb::Variant(stored));
}

bool RecordLoad::run(const QString& routine, bool& changed, const std::function<void()>& load)
{
    whole_ = true;
    const bool completed = guarded(routine, load);
    // A step called from load may have cleared whole_ already; a completed load must not set it
    // back.
    whole_ = whole_ && completed;
    changed = false;
    return whole_;
}

bool RecordLoad::step(const QString& routine, const std::function<void()>& step)
{
    const bool completed = guarded(routine, step);
    whole_ = whole_ && completed;
    return completed;
}

} // namespace core
