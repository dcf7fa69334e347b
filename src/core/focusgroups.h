#pragma once

#include <initializer_list>

class QWidget;

// The focus outline of a window's groups of controls: the group that holds
// the focused control is outlined (ModGenerale::DrawFrameOn), from the top of
// its first control to the bottom of its last; usually both are the group's
// own frame.
namespace core {

struct FocusGroup {
    FocusGroup(const QWidget* frame) : group(frame), first(frame), last(frame) {}
    FocusGroup(const QWidget* frame, const QWidget* outlineFrom, const QWidget* outlineTo)
        : group(frame), first(outlineFrom), last(outlineTo)
    {
    }
    const QWidget* group;
    const QWidget* first;
    const QWidget* last;
};

// Outlines on form the innermost of groups that holds control; false, and
// nothing drawn, when none of them does.
bool outlineGroupOf(QWidget* form, const QWidget* control, std::initializer_list<FocusGroup> groups, int margin = 1);

} // namespace core
