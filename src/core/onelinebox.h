#pragma once

#include <QString>

class QLineEdit;

// A one-line box holds one line: a text that reaches a box the user can edit
// with line breaks or tabs, pasted, dropped or set, is taken as one line,
// each line break (CR LF, LF or CR) and each tab a blank, so that nothing
// stored from a one-line box breaks the lines it is printed or listed in. A
// read-only box shows what the program puts in it (a party's caption).
namespace core {

// text as one line: each line break and each tab a blank.
QString asOneLine(const QString& text);

// From now on box takes every text as one line (the form builder does it for
// every text box it makes).
void takeOneLine(QLineEdit* box);

} // namespace core
