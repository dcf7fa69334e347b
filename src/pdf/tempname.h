#pragma once

#include <QDateTime>
#include <QString>

namespace pdf {

// The number a temporary PDF is named after: the digits of the day of the
// month (no leading zero), hour, minutes and seconds, then the random digit,
// run together and read as one number.
quint64 tempNameNumber(const QDateTime& now, int randomDigit);

// "~" + the number in upper-case hexadecimal + ".pdf".
QString tempPdfName(quint64 number);

} // namespace pdf
