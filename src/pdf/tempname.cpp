/*
 * Makes a temporary PDF's name from a moment and a digit: day 5, 09:07:03 and 4 give 50907034,
 * hence ~308C79A.pdf.
 */
#include "pdf/tempname.h"

namespace pdf {

quint64 tempNameNumber(const QDateTime& now, int randomDigit)
{
    const QString digits = QString::number(now.date().day()) + now.time().toString(QStringLiteral("HHmmss"))
                           + QString::number(randomDigit % 10);
    return digits.toULongLong();
}

QString tempPdfName(quint64 number)
{
    return QStringLiteral("~") + QString::number(number, 16).toUpper() + QStringLiteral(".pdf");
}

} // namespace pdf
