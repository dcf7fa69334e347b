#pragma once

class QWidget;

// Fitting a window's controls to their texts in the font they show them in.
// The windows were designed in twips for a font that this program's font
// only stands in for, so a caption may need a few pixels more than its
// control has. Each label, option button, check box, command button, date
// picker and frame title is widened to its text (a word-wrapped label is made taller
// instead), and a frame, page or window grows when a control inside it would
// pass its edge. A widened control takes free room first: the room on its
// right, then, for a label, the room on its left, so that a label keeps its
// gap before the field beside it and the field stays where it is. Only when
// there is no free room are the controls to its right (or below it) moved
// along. Controls placed by a layout are Qt's to size and are left alone.
namespace core {

// Fits window's controls now. Nothing ever shrinks, so fitting twice changes
// nothing.
void fitToTexts(QWidget* window);

// From now on every window is fitted each time it is shown (a window of the
// main window's client area too), after its load has set its texts. The
// form builder calls it as it makes the first control.
void fitWindowsWhenShown();

} // namespace core
