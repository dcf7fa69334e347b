/*
 * Outlines the group around a control by climbing its parents.
 */
#include "core/focusgroups.h"

#include "core/controls.h"

#include <QWidget>

namespace core {

bool outlineGroupOf(QWidget* form, const QWidget* control, std::initializer_list<FocusGroup> groups, int margin)
{
    // The climb starts at the parent, so the nearest group wins whatever the order of groups; a
    // null control goes straight to false.
    for (const QWidget* parent = control ? control->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        for (const FocusGroup& candidate : groups)
            if (candidate.group == parent) {
                ModGenerale::DrawFrameOn(candidate.first, candidate.last, margin, form);
                return true;
            }
    return false;
}

} // namespace core
