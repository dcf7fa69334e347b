#pragma once

class QLineEdit;

// A text box that shows a figure shows it whole. A figure wider than the box
// would scroll to its end and show ".233.516,94" for 1.233.516,94; instead its
// text shrinks, as far as it must, and takes the box's own font back once it
// fits again (platform/widgets/figuretext.h). Every text box of the program
// is made so the first time it shows (core/textfit.h watches the showing);
// a name or any other text that is no figure keeps the box's font.
namespace core {

// From now on box follows its text, its size and its own font changes.
// Making a box so twice changes nothing.
void showFiguresWhole(QLineEdit* box);

} // namespace core
