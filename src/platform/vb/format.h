#pragma once

#include "variant.h"

#include <QString>

namespace vb {

// Format(value, pattern) of the old runtime with Italian settings.
//
// Number patterns: "0" a digit always shown, "#" a digit shown when
// significant, "," between digit places groups thousands, "." the decimal
// point, "%" percent, up to four sections "positive;negative;zero;null";
// literal text in double quotes or after "\". Numbers appear with Italian
// separators: Format(1234.5, "#,##0.00") is "1.234,50". Halves are rounded
// away from zero on the digits as shown (2.675 with "0.00" is "2,68").
//
// Date patterns (letters case-insensitive): d dd ddd dddd ddddd dddddd,
// w ww, m mm mmm mmmm (minutes right after h/hh), q, y yy yyyy, h hh,
// n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p, "/" and ":" as separators.
// Month and day names are Italian. Named pattern: "General Date" (as CStr
// writes a date). Without a pattern, Format writes the value as CStr does.
//
// A date pattern reads a number as a day number and a text as a date; a
// number pattern reads a text as an Italian number. A text that does not
// read as such is returned unchanged; Null and Empty give "" (unless a
// number pattern has a fourth section, used for Null). An amount that
// rounds to zero shows without a minus sign.
QString Format(const Variant& value, const QString& pattern = QString());

} // namespace vb
