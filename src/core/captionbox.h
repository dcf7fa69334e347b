#pragma once

#include <QString>

class QLineEdit;

// A one-line box that shows a party's details (name, address, VAT number),
// a text longer than the box. It shows them from the start, the name first,
// as a text box does: a line edit would show the part around its cursor,
// the tail after a text is set or after the Tab key has selected it whole.
namespace core {

// Sets the box's text and keeps its start in sight from now on: with the
// cursor at the start, whenever the focus comes (the whole text selected
// from its end back to the start) or goes.
void showCaption(QLineEdit* box, const QString& caption);

} // namespace core
