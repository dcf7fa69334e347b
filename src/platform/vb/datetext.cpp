// Reading and writing dates as text under the fixed Italian settings.
#include "date.h"

#include <QStringList>

namespace vb {

namespace {

// The numbers of one part of a date text, split at its separators; empty
// when a piece is not made of digits alone.
QStringList numberPieces(const QString& chunk, const QString& separators)
{
    QStringList pieces;
    QString current;
    for (QChar c : chunk) {
        if (separators.contains(c)) {
            pieces << current;
            current.clear();
        } else if (c.isDigit() && c.unicode() < 128) {
            // isDigit() alone would also accept the digits of other scripts.
            current += c;
        } else {
            return {};
        }
    }
    // The last piece has no separator after it. A leading, trailing or doubled separator leaves an
    // empty piece, which rejects the whole text; the limit of four digits keeps toInt() in range.
    pieces << current;
    for (const QString& piece : pieces)
        if (piece.isEmpty() || piece.size() > 4)
            return {};
    return pieces;
}

// The window depends on the digits typed: "05" is 2005 and "85" is 1985, but "0085" stays 85 and
// is later refused as below year 100.
int windowedYear(const QString& piece)
{
    const int year = piece.toInt();
    if (piece.size() <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

std::optional<QDate> parseDatePart(const QString& chunk)
{
    const QStringList pieces = numberPieces(chunk, QStringLiteral("/-."));
    int year = 0;
    int month = 0;
    int day = 1;
    if (pieces.size() == 3) {
        // A first piece of three or four digits can only be a year, so "2024-3-5" is 5 March 2024;
        // otherwise the day comes first.
        if (pieces[0].size() >= 3) {
            year = pieces[0].toInt();
            month = pieces[1].toInt();
            day = pieces[2].toInt();
        } else {
            day = pieces[0].toInt();
            month = pieces[1].toInt();
            year = windowedYear(pieces[2]);
        }
    } else if (pieces.size() == 2) {
        if (pieces[1].size() >= 3) {   // "mm/yyyy": the first of the month
            month = pieces[0].toInt();
            year = pieces[1].toInt();
        } else {
            day = pieces[0].toInt();
            month = pieces[1].toInt();
            // Uses the replaceable clock, so the result follows setClock().
            year = Year(Today());
        }
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // QDate refuses days the month lacks, such as 31/02.
    if (!date.isValid() || year < 100 || year > 9999)
        return std::nullopt;
    return date;
}

std::optional<int> parseTimePart(const QString& chunk)
{
    const QStringList pieces = numberPieces(chunk, QStringLiteral(":."));
    if (pieces.size() < 2 || pieces.size() > 3)
        return std::nullopt;
    const int hour = pieces[0].toInt();
    const int minute = pieces[1].toInt();
    const int second = pieces.size() == 3 ? pieces[2].toInt() : 0;
    // Pieces hold digits only and cannot be negative, so upper limits are enough. 24:00 is
    // refused.
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

} // namespace

std::optional<Date> dateFromText(const QString& text)
{
    const QStringList chunks = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (chunks.size() == 1) {
        const QString& chunk = chunks[0];
        if (!chunk.contains(QLatin1Char(':'))) {
            // The date reading wins when a dotted text fits both: "10.05" is 10 May of the current
            // year, while "10.30" has no month 30 and falls through to the time 10:30.
            if (const auto date = parseDatePart(chunk))
                return Date::fromQDate(*date);
        }
        if (chunk.contains(QLatin1Char('/')) || chunk.contains(QLatin1Char('-')))
            return std::nullopt;
        // A time alone becomes a fraction of day 0, which dateText() writes back without a date.
        if (const auto seconds = parseTimePart(chunk))
            return Date(*seconds / 86400.0);
        return std::nullopt;
    }
    // The order is fixed, date and then time; both must be valid or the whole text is refused.
    if (chunks.size() == 2) {
        const auto date = parseDatePart(chunks[0]);
        const auto seconds = parseTimePart(chunks[1]);
        if (date && seconds)
            return Date::fromQDateTime(QDateTime(*date, QTime::fromMSecsSinceStartOfDay(*seconds * 1000)));
    }
    return std::nullopt;
}

namespace {

// Writes value as width digits, zeros in front, and moves out past them.
void putDigits(QChar*& out, int value, int width)
{
    // Fills from the right, so 5 in width 2 becomes "05". The value must not be negative, and
    // digits beyond the width are dropped.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

// Lists and reports write thousands of dates: each text is made in place.
QString dayAndTime(const DateParts& p, bool withDay, bool withTime)
{
    // The length must match exactly what the branches below write, 10, 8 or 19 characters, because
    // the text starts uninitialized and putDigits() checks no bounds.
    QString text((withDay ? 10 : 0) + (withDay && withTime ? 1 : 0) + (withTime ? 8 : 0), Qt::Uninitialized);
    QChar* out = text.data();
    if (withDay) {
        putDigits(out, p.day, 2);
        *out++ = QLatin1Char('/');
        putDigits(out, p.month, 2);
        *out++ = QLatin1Char('/');
        putDigits(out, p.year, 4);
    }
    if (withDay && withTime)
        *out++ = QLatin1Char(' ');
    if (withTime) {
        putDigits(out, p.secondOfDay / 3600, 2);
        *out++ = QLatin1Char(':');
        putDigits(out, p.secondOfDay / 60 % 60, 2);
        *out++ = QLatin1Char(':');
        putDigits(out, p.secondOfDay % 60, 2);
    }
    return text;
}

} // namespace

QString dateText(Date date)
{
    const DateParts p = dateParts(date);
    // Tested before the time, so serial 0 gives "00:00:00" rather than "30/12/1899".
    if (p.dayZero)
        return dayAndTime(p, false, true);
    return dayAndTime(p, true, p.secondOfDay != 0);
}

// Makes no exception for day 0, which is written as "30/12/1899".
QString dayText(Date date)
{
    return dayAndTime(dateParts(date), true, false);
}

} // namespace vb
