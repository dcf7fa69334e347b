#pragma once

class QAbstractButton;
class QWidget;

namespace core {

// The keys of a window built as a dialog: Enter presses the focused button,
// or from any other control the window's default button; Escape presses its
// cancel button. Either button may be null. A control that takes Enter or
// Escape for itself (an open list, a multi-line box) keeps it. A button that
// is disabled or hidden is never pressed.
void setDialogButtons(QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

} // namespace core
