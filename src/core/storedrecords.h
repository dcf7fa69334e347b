#pragma once

#include "platform/vb/date.h"

#include <QString>
#include <functional>

namespace widgets {
class DatePicker;
}

// Showing a stored record in a window: whole, or marked as not shown whole.
namespace core {

// Shows a date read from a stored record in a picker. A date outside the
// picker's range widens the range to take it: a window shows a stored record
// as it is, whatever years the program counts. Raises when the picker cannot
// show the date at all.
void showStoredDate(widgets::DatePicker* picker, vb::Date stored);

// The load of a record into an editing window. A load that fails midway
// leaves the window showing part of the record: the failure is reported as
// every failure of the window, nothing is marked as changed, and from then
// on the window offers no save, so that neither its closing nor its save
// writes what it shows over the stored record. A load that completes makes
// the window savable again.
class RecordLoad {
public:
    // Runs the window's load as the guarded procedure routine and clears the
    // window's changed flag, whether the load completed or not. Returns
    // whether it completed.
    bool run(const QString& routine, bool& changed, const std::function<void()>& load);

    // One step of a load reported under a name of its own: its failure is
    // reported, the load goes on with the next step, and the record counts
    // as not shown whole. Returns whether the step completed.
    bool step(const QString& routine, const std::function<void()>& step);

    // The record is shown whole: the window may offer to save its changes.
    bool whole() const { return whole_; }

    // The window's changed flag as its closing and its save see it.
    bool changed(bool flag) const { return whole_ && flag; }

private:
    bool whole_ = true;
};

} // namespace core
