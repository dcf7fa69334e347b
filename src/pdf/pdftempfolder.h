#pragma once

#include <QDateTime>
#include <QString>

namespace pdf {

// The folder where PDFs for viewing are made: one per user, readable by that
// user only, so no one else can plant or read a file there. Raises vb::Error
// when no such folder can be had.
QString privateTempFolder();

// The number a temporary PDF is named after: the digits of the day of the
// month (no leading zero), hour, minutes and seconds, then the random digit,
// run together and read as one number.
quint64 tempNameNumber(const QDateTime& now, int randomDigit);

// "~" + the number in upper-case hexadecimal + ".pdf".
QString tempPdfName(quint64 number);

} // namespace pdf
