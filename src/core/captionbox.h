#pragma once

#include <QString>

class QLineEdit;

// A one-line box that shows a name (a party, a place) or a party's details,
// a text that may be longer than the box. It shows them from the start, the
// name first, as a text box does: a line edit would show the part around its
// cursor, the tail after a text is set or after the Tab key has selected it
// whole.
namespace core {

// Keeps the box's start in sight from now on: a text the program sets while
// the user is elsewhere shows from its start, the focus coming selects the
// whole text from its end back to the start, and the focus going brings the
// start back. What the user types is shown where it is typed.
void showFromStart(QLineEdit* box);

// Sets the box's text, its start in sight (above).
void showCaption(QLineEdit* box, const QString& caption);

} // namespace core
