#pragma once

#include <string>

namespace pdf {

// The text form of a number in a PDF file: rounded to `decimals` places (a tie
// goes to the even digit), plain notation, no trailing zeros, "." as decimal
// point whatever the locale. A value that is not finite is written 0, which is
// the only number a reader would accept in its place.
void appendNumber(std::string& out, double value, int decimals);
std::string formatNumber(double value, int decimals);

void appendInteger(std::string& out, long long value);

} // namespace pdf
