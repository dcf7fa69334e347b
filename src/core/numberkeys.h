#pragma once

class QKeyEvent;
class QLineEdit;

namespace core {

// The key filter of the number boxes: digits, Backspace, comma, minus and
// point pass as typed (the number reader tells a thousands point from the
// keypad's decimal point), every other character is dropped; with
// keypadComma the decimal key of the numeric keypad types a comma whatever
// the keyboard layout. Returns true when the
// key was dealt with here (dropped, or the comma typed), false when the box
// is to take it as it is.
bool filterNumberKey(QLineEdit* box, const QKeyEvent* key, bool keypadComma);

} // namespace core
