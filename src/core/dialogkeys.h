#pragma once

class QAbstractButton;
class QWidget;

namespace core {

// What Escape does in a window built as a dialog.
enum class EscapeKey { Closes, Ignored };

// The keys of a window built as a dialog: Enter presses the focused button,
// or from any other control the window's default button (which may be null);
// a button that is disabled or hidden is never pressed. With
// EscapeKey::Closes, Escape closes the window as closeOnEscape says. A
// control that takes Enter or Escape for itself (an open list, a multi-line
// box) keeps it.
void setDialogButtons(QWidget* window, QAbstractButton* defaultButton, EscapeKey escape);

// Escape closes window as its close box does: the window's own closing runs,
// so a window with unsaved changes still asks, one that refuses stays open,
// and one kept for the next opening only hides. Every dialog and list window
// that the user leaves with "Annulla" or "Chiudi", or by its close box alone,
// closes so. A control that takes Escape for itself (an open list or
// calendar) keeps it.
void closeOnEscape(QWidget* window);

} // namespace core
