#include "variant.h"

#include "numbertext.h"
#include "rounding.h"

#include <cmath>
#include <limits>
#include <utility>

namespace vb {

namespace {

// Rounds before the range test, so the limit applies to the result: 2147483647.4 becomes
// 2147483647 and passes, while 2147483647.5 goes to the even 2147483648 and overflows. Ties go to
// even, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t checkedLong(double value)
{
    // NaN has to be stopped here: it compares false with both bounds below and would reach the
    // cast, which is undefined for it.
    if (!std::isfinite(value))
        raise(ErrNo::Overflow);
    const double rounded = detail::roundHalfEven(value);
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        raise(ErrNo::Overflow);
    return static_cast<std::int32_t>(rounded);
}

double numberFromText(const QString& text)
{
    if (const auto number = detail::parseItalianNumber(text))
        return *number;
    raise(ErrNo::TypeMismatch);
}

// Works on the raw integer alone, so no digit passes through a double. The sign is added last
// because a value such as -0,5 has the integer part 0, which could not carry it.
QString currencyText(Currency value)
{
    const std::int64_t raw = value.raw();
    const bool negative = raw < 0;
    // The magnitude as unsigned, since -min does not fit in 64 bits.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    QString text = QString::number(magnitude / Currency::Scale);
    const std::uint64_t fraction = magnitude % Currency::Scale;
    if (fraction != 0) {
        // The padding keeps leading zeros and the loop then drops trailing ones: a fraction of 500
        // becomes "0500", then "05", and the text ends in ",05". The fraction is not 0 here, so
        // the loop stops at a digit.
        QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char(',') + decimals;
    }
    return negative ? QLatin1Char('-') + text : text;
}

// Binary data read as text, as the old runtime did: UTF-16 code units.
QString bytesText(const QByteArray& bytes)
{
    // The size is halved because a code unit takes two bytes; an odd last byte is left out.
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

int sign(double difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// QString::compare promises only the sign of its result, so it is reduced to the -1, 0 or 1 that
// compare returns.
int compareText(const QString& a, const QString& b, CompareMethod method)
{
    const int result = QString::compare(a, b, method == CompareMethod::Text ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// With Currency on one side and no Double or Date on the other, both are compared as Currency,
// which avoids binary fractions. A Double or Date operand takes both sides to double. Empty counts
// as 0 on either path.
int compareNumbers(const Variant& a, const Variant& b)
{
    if (a.type() == VarType::Currency || b.type() == VarType::Currency) {
        const bool exact = a.type() != VarType::Double && b.type() != VarType::Double && a.type() != VarType::Date && b.type() != VarType::Date;
        if (exact) {
            const Currency ca = a.toCurrency();
            const Currency cb = b.toCurrency();
            return ca < cb ? -1 : (ca > cb ? 1 : 0);
        }
    }
    return sign(a.toDouble() - b.toDouble());
}

// A number (or date) against a text: numerically when the text reads as a
// number (or date), otherwise the number is the smaller.
int compareNumberWithText(const Variant& number, const QString& text)
{
    // A date text is tried first; if the text is no date, the date still compares by its serial
    // with a text that reads as a number.
    if (number.type() == VarType::Date) {
        if (const auto date = dateFromText(text))
            return sign(number.dateValue().serial - date->serial);
    }
    if (const auto value = detail::parseItalianNumber(text))
        return sign(number.toDouble() - *value);
    // compare negates this result when the text is the left operand, so the text is the larger one
    // on either side.
    return -1;
}

} // namespace

Variant::Variant(bool value) : type_(VarType::Boolean), value_(value) {}
Variant::Variant(int value) : type_(VarType::Long), value_(static_cast<std::int32_t>(value)) {}

Variant::Variant(long value) : type_(VarType::Long)
{
    // Has an effect only where long is wider than 32 bits; there the cast below would otherwise
    // change the value.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        raise(ErrNo::Overflow);
    value_ = static_cast<std::int32_t>(value);
}

// Widens instead of raising: 3000000000 becomes a Double. Beyond 2^53 in magnitude the Double may
// no longer hold every digit.
Variant::Variant(long long value)
{
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        type_ = VarType::Long;
        value_ = static_cast<std::int32_t>(value);
    } else {
        type_ = VarType::Double;
        value_ = static_cast<double>(value);
    }
}

Variant::Variant(double value) : type_(VarType::Double), value_(value) {}
Variant::Variant(Currency value) : type_(VarType::Currency), value_(value) {}
Variant::Variant(Date value) : type_(VarType::Date), value_(value) {}
Variant::Variant(const QString& value) : type_(VarType::String), value_(value) {}
Variant::Variant(QString&& value) : type_(VarType::String), value_(std::move(value)) {}
// Without this overload a string literal would pick the bool constructor, since pointer to bool is
// a built-in conversion and is preferred to one through QString.
Variant::Variant(const char* utf8) : type_(VarType::String), value_(QString::fromUtf8(utf8)) {}
Variant::Variant(const QByteArray& bytes) : type_(VarType::Binary), value_(bytes) {}
Variant::Variant(QByteArray&& bytes) : type_(VarType::Binary), value_(std::move(bytes)) {}

// Only the tag changes; the payload stays unset as in an Empty value, so type_ alone tells the two
// apart.
Variant Variant::null()
{
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

// Built as a Long and then retagged, so the payload stays a std::int32_t and longValue reads it
// with the same std::get. byte does the same.
Variant Variant::integer(std::int16_t value)
{
    Variant v(static_cast<int>(value));
    v.type_ = VarType::Integer;
    return v;
}

Variant Variant::byte(std::uint8_t value)
{
    Variant v(static_cast<int>(value));
    v.type_ = VarType::Byte;
    return v;
}

bool Variant::isNumericType() const
{
    switch (type_) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean:
    case VarType::Byte:
        return true;
    default:
        return false;
    }
}

bool Variant::boolValue() const { return std::get<bool>(value_); }

// Boolean has a bool payload and needs its own branch, with True as -1. For a subtype without a
// 32-bit payload std::get throws std::bad_variant_access, not a vb error.
std::int32_t Variant::longValue() const
{
    if (type_ == VarType::Boolean)
        return boolValue() ? -1 : 0;
    return std::get<std::int32_t>(value_);
}

double Variant::doubleValue() const
{
    switch (type_) {
    case VarType::Boolean: return boolValue() ? -1.0 : 0.0;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: return std::get<std::int32_t>(value_);
    case VarType::Double: return std::get<double>(value_);
    case VarType::Currency: return std::get<Currency>(value_).toDouble();
    case VarType::Date: return std::get<Date>(value_).serial;
    default: raise(ErrNo::TypeMismatch);
    }
}

Currency Variant::currencyValue() const { return std::get<Currency>(value_); }
Date Variant::dateValue() const { return std::get<Date>(value_); }
// The reference points into this Variant and is good only until the Variant is assigned to or
// destroyed.
const QString& Variant::stringValue() const { return std::get<QString>(value_); }
const QByteArray& Variant::bytesValue() const { return std::get<QByteArray>(value_); }

QString Variant::toString() const
{
    switch (type_) {
    case VarType::Empty: return QString();
    case VarType::Null: raise(ErrNo::InvalidUseOfNull);
    case VarType::Boolean: return boolValue() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte: return QString::number(longValue());
    case VarType::Double: return detail::doubleText(std::get<double>(value_));
    case VarType::Currency: return currencyText(currencyValue());
    case VarType::Date: return dateText(dateValue());
    case VarType::String: return stringValue();
    case VarType::Binary: return bytesText(bytesValue());
    }
    // Every subtype returns or raises above, so this is reached only by a tag outside the
    // enumeration.
    raise(ErrNo::TypeMismatch);
}

// Empty, Null, String and Binary are settled here because doubleValue would answer them all with a
// type mismatch. What remains, Boolean and Date included, is read without parsing.
double Variant::toDouble() const
{
    switch (type_) {
    case VarType::Empty: return 0.0;
    case VarType::Null: raise(ErrNo::InvalidUseOfNull);
    case VarType::String: return numberFromText(stringValue());
    case VarType::Binary: raise(ErrNo::TypeMismatch);
    default: return doubleValue();
    }
}

std::int32_t Variant::toLong() const
{
    switch (type_) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean: return longValue();
    case VarType::Currency: {
        // Rounding comes before the division because integer division cuts off the fraction: 2,75
        // would otherwise give 2.
        const Currency rounded = Round(currencyValue(), 0);
        const std::int64_t units = rounded.raw() / Currency::Scale;
        if (units < std::numeric_limits<std::int32_t>::min() || units > std::numeric_limits<std::int32_t>::max())
            raise(ErrNo::Overflow);
        return static_cast<std::int32_t>(units);
    }
    default: return checkedLong(toDouble());
    }
}

// The value is rounded by toLong before the narrower test: 32767.5 becomes 32768 and overflows
// here, although it fits a Long.
std::int16_t Variant::toInteger() const
{
    const std::int32_t value = toLong();
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        raise(ErrNo::Overflow);
    return static_cast<std::int16_t>(value);
}

Currency Variant::toCurrency() const
{
    switch (type_) {
    case VarType::Currency: return currencyValue();
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean: return Currency::fromLong(longValue());
    default: return Currency::fromDouble(toDouble());
    }
}

Date Variant::toDate() const
{
    switch (type_) {
    case VarType::Date: return dateValue();
    case VarType::Null: raise(ErrNo::InvalidUseOfNull);
    case VarType::String: {
        if (const auto date = dateFromText(stringValue()))
            return *date;
        // A number typed as text is a day number, as the old runtime read it.
        if (const auto number = detail::parseItalianNumber(stringValue()))
            return Date(*number);
        raise(ErrNo::TypeMismatch);
    }
    default: return Date(toDouble());
    }
}

// The truth words are matched first, without regard to case or outer blanks. Any other text must
// read as a number: "0" is False, "12,5" is True and "abc" raises a type mismatch.
bool Variant::toBool() const
{
    if (type_ == VarType::String) {
        const QString text = stringValue().trimmed();
        if (text.compare(QLatin1String("Vero"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    if (type_ == VarType::Boolean)
        return boolValue();
    // Testing the raw amount makes the smallest nonzero amount True, with no conversion involved.
    if (type_ == VarType::Currency)
        return currencyValue().raw() != 0;
    return toDouble() != 0.0;
}

// The payloads alone are not enough: Integer 5 and Long 5 store the same value, and so do Empty
// and Null.
bool Variant::identical(const Variant& other) const
{
    return type_ == other.type_ && value_ == other.value_;
}

QString CStr(const Variant& v) { return v.toString(); }
std::int32_t CLng(const Variant& v) { return v.toLong(); }
std::int16_t CInt(const Variant& v) { return v.toInteger(); }
double CDbl(const Variant& v) { return v.toDouble(); }
Currency CCur(const Variant& v) { return v.toCurrency(); }
Date CDate(const Variant& v) { return v.toDate(); }
bool CBool(const Variant& v) { return v.toBool(); }

// Copies the accepted characters into plain and lets strtod do the arithmetic: "1 234.5abc" is
// collected as "1234.5". A comma ends the number, so "1.234,5" gives 1.234.
double Val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped anywhere, the point is the
    // decimal separator and the number ends at the first other character.
    QByteArray plain;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
            ++i;
    };
    skipBlanks();
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar radixMark = text[i + 1].toUpper();
        const int radix = radixMark == QLatin1Char('H') ? 16 : (radixMark == QLatin1Char('O') ? 8 : 0);
        if (radix != 0) {
            // Cutting the digit table to radix characters leaves 0 to 7 for octal, so "&O178"
            // stops before the 8 and reads "&O17", which is 15.
            const QString allowed = QStringLiteral("0123456789ABCDEF").left(radix);
            QString digits;
            for (i += 2; i < n && allowed.contains(text[i].toUpper()); ++i)
                digits += text[i];
            if (digits.isEmpty())
                return 0.0;
            return detail::parseItalianNumber(QLatin1Char('&') + radixMark + digits).value_or(0.0);
        }
    }
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        plain += static_cast<char>(text[i].unicode());
        ++i;
    }
    bool seenPoint = false;
    bool seenExponent = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += static_cast<char>(c.unicode());
        } else if (c == QLatin1Char('.') && !seenPoint && !seenExponent) {
            plain += '.';
            seenPoint = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e') || c == QLatin1Char('D') || c == QLatin1Char('d')) && !seenExponent) {
            // D is written as e because strtod does not know it as an exponent letter: "1d3" gives
            // 1000.
            plain += 'e';
            seenExponent = true;
            skipBlanks();
            if (i + 1 < n && (text[i + 1] == QLatin1Char('-') || text[i + 1] == QLatin1Char('+')))
                plain += static_cast<char>(text[++i].unicode());
        } else {
            break;
        }
    }
    // strtod reads the longest valid prefix: "1e" is 1.
    const double value = std::strtod(plain.constData(), nullptr);
    // A number too large for a double, such as "1e400", comes back from strtod as infinity and
    // yields 0.
    return std::isfinite(value) ? value : 0.0;
}

bool IsNumeric(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty: return true;
    case VarType::String: return detail::parseItalianNumber(v.stringValue()).has_value();
    case VarType::Date:
    case VarType::Null:
    case VarType::Binary: return false;
    default: return true;
    }
}

// A text that toDate accepts only as a day number does not count as a date here.
bool IsDate(const Variant& v)
{
    if (v.type() == VarType::Date)
        return true;
    if (v.type() == VarType::String)
        return dateFromText(v.stringValue()).has_value();
    return false;
}

// Only a missing value is replaced; 0, False and an empty text are kept.
Variant Nz(const Variant& v, const Variant& fallback)
{
    return v.isNull() || v.isEmpty() ? fallback : v;
}

int compare(const Variant& a, const Variant& b, CompareMethod method)
{
    // Null is settled first because the conversions used further down raise an error on it.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.type() == VarType::Binary || b.type() == VarType::Binary) {
        // Once the subtypes are known to be equal, both sides are Binary and bytesValue may be
        // called on each.
        if (a.type() != b.type())
            raise(ErrNo::TypeMismatch);
        return sign(static_cast<double>(a.bytesValue().compare(b.bytesValue())));
    }
    const bool aText = a.isString();
    const bool bText = b.isString();
    if (aText && bText)
        return compareText(a.stringValue(), b.stringValue(), method);
    // Empty against text is the empty text, against anything else 0.
    if (aText)
        return b.isEmpty() ? compareText(a.stringValue(), QString(), method) : -compareNumberWithText(b, a.stringValue());
    if (bText)
        return a.isEmpty() ? compareText(QString(), b.stringValue(), method) : compareNumberWithText(a, b.stringValue());
    return compareNumbers(a, b);
}

Variant concat(const Variant& a, const Variant& b)
{
    if (a.isNull() && b.isNull())
        return Variant::null();
    // Null is replaced before toString, which would raise on it. Empty joined with Null gives an
    // empty text, not Null, because only one side is Null.
    const QString left = a.isNull() ? QString() : a.toString();
    const QString right = b.isNull() ? QString() : b.toString();
    return Variant(left + right);
}

} // namespace vb
