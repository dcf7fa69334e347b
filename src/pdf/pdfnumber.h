#pragma once

#include <cstddef>
#include <string>

namespace pdf {

// The text form of a number in a PDF file: rounded to `decimals` places (a tie
// goes to the even digit), plain notation, no trailing zeros, "." as decimal
// point whatever the locale. A value that is not finite is written 0, which is
// the only number a reader would accept in its place.
void appendNumber(std::string& out, double value, int decimals);
std::string formatNumber(double value, int decimals);

// The same text written at `at`, which must have NumberRoom bytes of room;
// answers the end of what was written. The content of a page is made of
// these, written in place into the file's buffer.
inline constexpr std::size_t NumberRoom = 330;   // the largest double in plain notation, 9 decimals, a sign
char* writeNumber(char* at, double value, int decimals);

void appendInteger(std::string& out, long long value);

} // namespace pdf
