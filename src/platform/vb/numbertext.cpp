/*
 * Converts between doubles and numbers written the Italian way. parseItalianNumber hands "&H" and
 * "&O" texts to parseRadix and rewrites others character by character for strtod; a text that does
 * not fit to its last character gives no value. doubleText goes the other way.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb::detail {

namespace {

std::optional<double> parseRadix(const QString& digits, int radix)
{
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, radix);
    if (!ok)
        return std::nullopt;
    // Up to 16 bits the old runtime read the digits as an Integer, up to 32
    // as a Long: "&HFFFF" is -1.
    if (value <= 0xFFFF && digits.size() <= (radix == 16 ? 4 : 6))
        return static_cast<double>(static_cast<qint16>(value));
    // The number of digits matters as well as the value: "&H0FFFF" has five, so it gets here and
    // gives 65535. Values over 32 bits are refused.
    if (value <= 0xFFFFFFFFULL)
        return static_cast<double>(static_cast<qint32>(value));
    return std::nullopt;
}

// Digits of other scripts must not pass, since callers narrow the accepted character to a char.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<double> parseItalianNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return parseRadix(trimmed.mid(2), 16);
    if (trimmed.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return parseRadix(trimmed.mid(2), 8);

    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    bool negative = false;
    if (i < n && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))) {
        // The sign is kept out of plain and applied at the end. Blanks may follow it, so "- 5" is
        // -5.
        negative = trimmed[i] == QLatin1Char('-');
        ++i;
        while (i < n && trimmed[i] == QLatin1Char(' '))
            ++i;
    }

    QByteArray plain;   // the number in C syntax for strtod
    bool anyDigit = false;
    // Integer part: "." separates thousands and is skipped, but only
    // between digits.
    while (i < n) {
        // The size of the groups is not checked: "1.234,5" is 1234.5, but "1.5" is 15.
        const QChar c = trimmed[i];
        if (isAsciiDigit(c)) {
            plain += static_cast<char>(c.unicode());
            anyDigit = true;
        } else if (c == QLatin1Char('.') && anyDigit && i + 1 < n && isAsciiDigit(trimmed[i + 1])) {
            // thousands separator
        } else {
            break;
        }
        ++i;
    }
    if (i < n && trimmed[i] == QLatin1Char(',')) {
        plain += '.';
        ++i;
        while (i < n && isAsciiDigit(trimmed[i])) {
            plain += static_cast<char>(trimmed[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    // Digits on either side of the comma will do: ",5" and "5," are numbers, a lone "," or "-" is
    // not.
    if (!anyDigit)
        return std::nullopt;
    if (i < n && (trimmed[i] == QLatin1Char('E') || trimmed[i] == QLatin1Char('e'))) {
        QByteArray exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (trimmed[j] == QLatin1Char('+') || trimmed[j] == QLatin1Char('-')))
            exponent += static_cast<char>(trimmed[j++].unicode());
        const qsizetype digitsStart = j;
        while (j < n && isAsciiDigit(trimmed[j]))
            exponent += static_cast<char>(trimmed[j++].unicode());
        // An "E" without digits refuses the whole text instead of being ignored.
        if (j == digitsStart)
            return std::nullopt;
        plain += exponent;
        i = j;
    }
    // Anything left over, as in "12 kg" or "1.234.", makes the text no number.
    if (i != n)
        return std::nullopt;
    const double value = std::strtod(plain.constData(), nullptr);
    // Too large an exponent, as in "1E999", gives infinity and is refused.
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

QString doubleText(double value)
{
    // Catches negative zero as well, which would otherwise be written as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    // As printf's "%.15G" writes it, with a decimal comma.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    for (char* c = buffer; c != written.ptr; ++c) {
        if (*c == '.')
            *c = ',';
        else if (*c == 'e')
            *c = 'E';
    }
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

} // namespace vb::detail
