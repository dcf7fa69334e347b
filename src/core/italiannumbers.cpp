#include "core/italiannumbers.h"

#include "core/amounts.h"

#include "core/errorreport.h"
#include "core/sqlliterals.h"
#include "platform/vb/format.h"

#include <QList>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace core {

namespace {

const QString AmountPattern = QStringLiteral("#,##0.00");

// The decimals a Currency holds.
constexpr qsizetype DecimalPlaces = 4;
static_assert(QuantityDecimals == DecimalPlaces, "a quantity has the decimals the figures are worked out with");

bool allDigits(QStringView part)
{
    for (const QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Thousands groups: a first group of one to three digits that are not all
// zeros (a point after a lone zero separates no thousands: "0.500" is a
// half), then groups of three, joined by points ("1.234.567").
bool thousandsGroups(QStringView part)
{
    const auto groups = part.split(QLatin1Char('.'));
    if (groups.size() < 2 || groups.first().isEmpty() || groups.first().size() > 3
        || std::all_of(groups.first().begin(), groups.first().end(), [](QChar c) { return c == QLatin1Char('0'); }))
        return false;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!allDigits(groups[i]) || (i > 0 && groups[i].size() != 3))
            return false;
    }
    return true;
}

// The integer part of a number that has a decimal comma: plain digits or
// thousands groups. Empty is allowed (",5").
bool validIntegerPart(QStringView part)
{
    return part.contains(QLatin1Char('.')) ? thousandsGroups(part) : allDigits(part);
}

// A number's text with its sign, its digits without the thousands points
// and a decimal point ("-1234.5"), or nothing when the text is no number.
// The comma is the decimal mark; a point before a group of three digits
// separates thousands; any other single point, with no comma, is the
// decimal key of the numeric keypad ("1.5" is one and a half).
std::optional<QString> plainNumber(const QString& text)
{
    QStringView rest = QStringView(text).trimmed();
    QString plain;
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        if (rest.front() == QLatin1Char('-'))
            plain += QLatin1Char('-');
        rest = rest.mid(1);
    }
    qsizetype mark = rest.indexOf(QLatin1Char(','));
    if (mark < 0 && rest.count(QLatin1Char('.')) == 1 && !thousandsGroups(rest))
        mark = rest.indexOf(QLatin1Char('.'));
    const QStringView integerPart = mark < 0 ? rest : rest.left(mark);
    const QStringView decimalPart = mark < 0 ? QStringView() : rest.mid(mark + 1);
    if (!validIntegerPart(integerPart) || !allDigits(decimalPart))
        return std::nullopt;
    if (integerPart.isEmpty() && decimalPart.isEmpty())
        return std::nullopt;
    for (const QChar c : integerPart)
        if (c != QLatin1Char('.'))
            plain += c;
    if (plain.isEmpty() || plain == QLatin1String("-"))
        plain += QLatin1Char('0');
    if (!decimalPart.isEmpty())
        plain += QLatin1Char('.') + decimalPart.toString();
    return plain;
}

// A number written in the Italian way: points between the thousands of its
// whole part, a comma before its decimals, "-" before a negative number that
// does not show as zero.
QString groupedNumber(std::uint64_t whole, QStringView decimals, bool negative)
{
    char16_t text[64];
    char16_t* const end = text + std::size(text);
    char16_t* start = end - decimals.size();
    std::copy(decimals.utf16(), decimals.utf16() + decimals.size(), start);
    *--start = u',';
    bool zero = whole == 0;
    for (const QChar digit : decimals)
        zero = zero && digit == QLatin1Char('0');
    int placed = 0;
    do {
        if (placed > 0 && placed % 3 == 0)
            *--start = u'.';
        *--start = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++placed;
    } while (whole != 0);
    if (negative && !zero)
        *--start = u'-';
    return QString(reinterpret_cast<const QChar*>(start), end - start);
}

// "#,##0.00" written straight from the cents.
QString amountFromCents(std::int64_t cents, bool negative)
{
    const char16_t decimals[2] = {char16_t(u'0' + cents / 10 % 10), char16_t(u'0' + cents % 10)};
    return groupedNumber(std::uint64_t(cents / 100), QStringView(decimals, 2), negative);
}

} // namespace

std::optional<qsizetype> typedDecimals(const QString& text)
{
    const std::optional<QString> plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    const qsizetype point = plain->indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    QStringView decimals = QStringView(*plain).mid(point + 1);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return decimals.size();
}

std::optional<double> parseItalianNumber(const QString& text)
{
    const std::optional<QString> plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double value = plain->toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<vb::Currency> parseItalianAmount(const QString& text)
{
    const std::optional<QString> plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    QStringView digits(*plain);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits = digits.mid(1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString decimals = point < 0 ? QString() : digits.mid(point + 1).toString();
    while (decimals.size() > DecimalPlaces && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (decimals.size() > DecimalPlaces)
        return std::nullopt;
    const QString scaled = (point < 0 ? digits : digits.left(point)).toString()
                           + decimals.leftJustified(DecimalPlaces, QLatin1Char('0'));
    std::int64_t raw = 0;
    for (const QChar c : scaled) {
        const int digit = c.unicode() - u'0';
        if (raw > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        raw = raw * 10 + digit;
    }
    return vb::Currency::fromRaw(negative ? -raw : raw);
}

std::optional<vb::Currency> parseItalianMoney(const QString& text)
{
    const std::optional<vb::Currency> amount = parseItalianAmount(text);
    if (!amount || amount->raw() % (vb::Currency::Scale / 100) != 0)
        return std::nullopt;
    return amount;
}

QString quantityText(vb::Currency quantity)
{
    const std::int64_t raw = quantity.raw();
    // The magnitude, without the overflow of negating the lowest value.
    const std::uint64_t magnitude = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    const auto scale = std::uint64_t(vb::Currency::Scale);
    QString decimals = QString::number(magnitude % scale).rightJustified(DecimalPlaces, QLatin1Char('0'));
    while (decimals.size() > 2 && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return groupedNumber(magnitude / scale, decimals, raw < 0);
}

QString quantityText(const vb::Variant& quantity)
{
    if (ModGenerale::IsBlank(quantity))
        return {};
    // What no currency holds (a text, a figure out of its range) is shown as
    // an amount is.
    vb::Currency exact;
    if (!skipFailure([&] { exact = vb::CCur(quantity); }))
        return amountText(quantity);
    return quantityText(exact);
}

QString amountText(double value)
{
    // Every amount of every printed row and of every grid row comes here:
    // the pattern is not read.
    if (const auto cents = centsOf(value))
        return amountFromCents(*cents < 0 ? -*cents : *cents, *cents < 0);
    return vb::Format(vb::Variant(value), AmountPattern);
}

QString amountText(const vb::Variant& value)
{
    if (value.isNumericType())
        return amountText(value.doubleValue());
    return vb::Format(value, AmountPattern);
}

QString amountText(vb::Currency value)
{
    // Up to ten thousand billions Format's fifteen digits hold every cent, and
    // it writes them. Past that a double would lose cents the currency holds,
    // and a document's totals, stored as shown, would differ from its lines:
    // the currency's own cents are written.
    constexpr std::int64_t FifteenDigits = 100'000'000'000'000'000;   // 10^13 in ten-thousandths
    if (value.raw() > -FifteenDigits && value.raw() < FifteenDigits)
        return amountText(value.toDouble());
    return typedAmountText(value);
}

QString typedAmountText(vb::Currency value)
{
    const std::int64_t raw = value.raw();
    // The magnitude, without the overflow of negating the lowest value.
    const std::uint64_t magnitude = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    const auto cents = std::int64_t((magnitude + 50) / 100);
    return amountFromCents(cents, raw < 0 && cents != 0);
}

} // namespace core
