#pragma once

#include <QString>
#include <optional>

namespace vb::detail {

// A number as a user types it under Italian settings: optional blanks and
// sign, digits with "." as thousands separator, "," as decimal separator,
// an optional exponent ("1,5E3"), or "&H"/"&O" hexadecimal and octal.
std::optional<double> parseItalianNumber(const QString& text);

// A double as CStr writes it: up to 15 significant digits, decimal comma,
// no thousands separator, "1E+15" / "1E-05" beyond the plain range.
QString doubleText(double value);

} // namespace vb::detail
