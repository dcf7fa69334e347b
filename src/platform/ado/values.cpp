/*
 * Carries values between SQLite's storage and the typed Variants of the old database. A declared
 * type gives a ColumnKind; readColumn uses it to hand a cell to a ColumnSink, and convertForColumn
 * uses it to bring an assigned value to the field's type. bindValue then stores by the Variant's
 * own subtype, not by the column's kind, so a value for a column must be converted before it is
 * bound. compareValues orders values of the same or of mixed subtypes.
 */
#include "platform/ado/values.h"

#include "platform/ado/columnread.h"

#include "platform/vb/error.h"

#include <sqlite3.h>

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <limits>

namespace ado {

using vb::Variant;
using vb::VarType;

namespace {

constexpr long MemoSize = 536870910;      // what the old engine reported for memo and binary
constexpr long DefaultTextSize = 255;

bool startsWith(const QByteArray& text, const char* prefix)
{
    return text.startsWith(prefix);
}

long sizeInParentheses(const QByteArray& declared, long fallback)
{
    // "VARCHAR(50)" gives 50. Without both parentheses, or with something other than one whole
    // number between them, the fallback is returned.
    const int open = declared.indexOf('(');
    const int close = declared.indexOf(')', open);
    if (open < 0 || close < 0)
        return fallback;
    bool ok = false;
    const long size = declared.mid(open + 1, close - open - 1).trimmed().toLong(&ok);
    return ok ? size : fallback;
}

// Days from 1/1/1970 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long daysFromCivil(int y, int m, int d)
{
    // January and February count as the last months of the year before, which puts the leap day at
    // the end of the year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, so yoe stays within 0 to
    // 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// This comes to -25569; subtracting it turns days from 1970 into date serials, whose day 0 is
// 30/12/1899.
const long long DayZeroFrom1970 = daysFromCivil(1899, 12, 30);

// Reads exactly count characters without looking for an end, so the caller must have checked the
// length. out is left alone on failure.
bool digits(const char* text, int count, int* out)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    *out = value;
    return true;
}

// Keeps what it is given as one Variant.
class VariantSink : public ColumnSink {
public:
    void value(const Variant& value) override { result = value; }
    // The size is passed on, so a zero byte does not end the text, and the copy outlives SQLite's
    // buffer, which the next step may reuse.
    void text(const char* utf8, int size) override { result = Variant(QString::fromUtf8(utf8, size)); }
    void bytes(const char* data, int size) override { result = Variant(QByteArray(data, size)); }
    Variant result;
};

} // namespace

ColumnType columnTypeFromDeclared(const char* declaredType)
{
    if (!declaredType)
        return {ColumnKind::Untyped, adVarWChar, DefaultTextSize};
    const QByteArray d = QByteArray(declaredType).trimmed().toUpper();
    // Names are compared trimmed and in upper case; the prefix tests let a size or a further word
    // follow, as in "CHAR(10)" or "DOUBLE PRECISION".
    if (d == "DATETIME_TEXT") return {ColumnKind::Date, adDate, 8};
    if (d == "YESNO_INT") return {ColumnKind::Boolean, adBoolean, 2};
    if (d == "CURRENCY_REAL") return {ColumnKind::Currency, adCurrency, 8};
    if (startsWith(d, "VARCHAR") || startsWith(d, "NVARCHAR") || startsWith(d, "CHAR"))
        return {ColumnKind::Text, adVarWChar, sizeInParentheses(d, DefaultTextSize)};
    if (d == "LONGTEXT" || d == "TEXT" || d == "MEMO") return {ColumnKind::Memo, adLongVarWChar, MemoSize};
    // INTEGER becomes Long, the 32-bit subtype; the Integer subtype has 16 bits and belongs to
    // SMALLINT.
    if (d == "INTEGER" || d == "INT" || d == "LONG" || d == "BIGINT") return {ColumnKind::Long, adInteger, 4};
    if (d == "SMALLINT") return {ColumnKind::Integer, adSmallInt, 2};
    if (d == "TINYINT") return {ColumnKind::Byte, adUnsignedTinyInt, 1};
    if (d == "DOUBLE" || d == "REAL" || startsWith(d, "DOUBLE")) return {ColumnKind::Double, adDouble, 8};
    if (d == "FLOAT" || d == "SINGLE") return {ColumnKind::Single, adSingle, 4};
    if (d == "BLOB" || d == "LONGBINARY") return {ColumnKind::Binary, adLongVarBinary, MemoSize};
    return {ColumnKind::Untyped, adVarWChar, DefaultTextSize};
}

// The kind stays Untyped in every case: the first value settles only the type and size reported,
// while later rows are still read by their own storage class.
ColumnType columnTypeFromValue(const Variant& value)
{
    switch (value.type()) {
    case VarType::Long: return {ColumnKind::Untyped, adInteger, 4};
    case VarType::Double: return {ColumnKind::Untyped, adDouble, 8};
    case VarType::Binary: return {ColumnKind::Untyped, adLongVarBinary, MemoSize};
    default: return {ColumnKind::Untyped, adVarWChar, DefaultTextSize};
    }
}

namespace detail {

vb::Currency currencyOfStored(double value)
{
    // A double seldom holds a decimal amount exactly, so a scaled value within a millionth of a
    // whole number is taken as that number. Larger amounts, and those with more decimals than the
    // scale keeps, go through fromDouble.
    if (std::fabs(value) < 1e11) {
        const double scaled = value * double(vb::Currency::Scale);
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 1e-6)
            return vb::Currency::fromRaw(static_cast<std::int64_t>(whole));
    }
    return vb::Currency::fromDouble(value);
}

bool storedTextIsYes(sqlite3_value* cell, int storage)
{
    if (storage != SQLITE_TEXT)
        return false;
    // The text must be fetched before its size: sqlite3_value_text may convert the cell to UTF-8,
    // and sqlite3_value_bytes then counts those bytes. As two arguments of one call their order
    // would not be fixed.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
    try {
        return Variant(QString::fromUtf8(text, sqlite3_value_bytes(cell))).toBool();
    } catch (const vb::Error&) {
        // Text that cannot be read as a Boolean counts as No, so one bad cell does not stop the
        // reading of a row.
        return false;
    }
}

} // namespace detail

void ColumnSink::null()
{
    value(Variant::null());
}

// The casts narrow without a check, so number must already fit the subtype. A Currency arrives
// scaled and goes through fromRaw, which does not scale it again.
void ColumnSink::whole(VarType type, std::int64_t number)
{
    switch (type) {
    case VarType::Boolean: value(Variant(number != 0)); break;
    case VarType::Integer: value(Variant::integer(static_cast<std::int16_t>(number))); break;
    case VarType::Byte: value(Variant::byte(static_cast<std::uint8_t>(number))); break;
    case VarType::Currency: value(Variant(vb::Currency::fromRaw(number))); break;
    default: value(Variant(static_cast<int>(number))); break;
    }
}

void ColumnSink::real(VarType type, double number)
{
    value(type == VarType::Date ? Variant(vb::Date(number)) : Variant(number));
}

void readColumn(sqlite3_stmt* stmt, int i, ColumnKind kind, ColumnSink& sink)
{
    detail::readColumnInto(stmt, i, kind, sink);
}

Variant readColumn(sqlite3_stmt* stmt, int i, ColumnKind kind)
{
    VariantSink sink;
    readColumn(stmt, i, kind, sink);
    // A member of a local object is not moved by a plain return, so without std::move the value
    // would be copied.
    return std::move(sink.result);
}

void bindValue(sqlite3_stmt* stmt, int index, const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
        sqlite3_bind_int64(stmt, index, value.longValue());
        break;
    case VarType::Double:
    // An amount is stored unscaled as a double; currencyOfStored absorbs the small binary error
    // when such a value is turned back into a Currency.
    case VarType::Currency:
        sqlite3_bind_double(stmt, index, value.doubleValue());
        break;
    case VarType::Date: {
        const QByteArray text = formatIsoDate(value.dateValue()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy: text is destroyed at the end of this
        // block, before the statement is stepped.
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case VarType::Binary: {
        const QByteArray& bytes = value.bytesValue();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.stringValue().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

Variant convertForColumn(ColumnKind kind, const Variant& value)
{
    // Comes before the switch so that a blank is stored as Null in a column of any kind, not
    // converted to 0, False or an empty text.
    if (value.isNull() || value.isEmpty())
        return Variant::null();
    switch (kind) {
    case ColumnKind::Date: return Variant(value.toDate());
    case ColumnKind::Boolean: return Variant(value.toBool());
    case ColumnKind::Long: return Variant(static_cast<int>(value.toLong()));
    case ColumnKind::Integer: return Variant::integer(value.toInteger());
    case ColumnKind::Byte: {
        // The range is checked on the wider number, because the cast alone would turn 256 into 0.
        const std::int32_t n = value.toLong();
        if (n < 0 || n > 255)
            vb::raise(vb::ErrNo::Overflow);
        return Variant::byte(static_cast<std::uint8_t>(n));
    }
    case ColumnKind::Double:
    // A Single is held as a Double and is not rounded to single precision.
    case ColumnKind::Single: return Variant(value.toDouble());
    case ColumnKind::Currency: return Variant(value.toCurrency());
    case ColumnKind::Text:
    case ColumnKind::Memo:
        // Bytes are taken as UTF-8, and the Binary case below encodes texts the same way, so a
        // text survives the way there and back.
        return value.type() == VarType::Binary ? Variant(QString::fromUtf8(value.bytesValue()))
                                               : Variant(value.toString());
    case ColumnKind::Binary:
        return value.type() == VarType::Binary ? value : Variant(value.toString().toUtf8());
    default:
        return value;
    }
}

bool parseIsoDate(const char* text, int length, vb::Date* out)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test comes first and stops the rest, so no character past the end is read.
    if (length < 10 || text[4] != '-' || text[7] != '-' || !digits(text, 4, &year)
        || !digits(text + 5, 2, &month) || !digits(text + 8, 2, &day))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (length > 10) {
        // A time needs all of hours, minutes and seconds; what follows the 19th character, such as
        // fractions of a second, is ignored.
        if (length < 19 || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':'
            || !digits(text + 11, 2, &hour) || !digits(text + 14, 2, &minute)
            || !digits(text + 17, 2, &second))
            return false;
    }
    const long long days = daysFromCivil(year, month, day) - DayZeroFrom1970;
    // 06:00 gives 0.25. On 29/12/1899, day -1, the serial is then -1.25, not -0.75.
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before day 0 the time still counts forward from midnight.
    out->serial = days >= 0 ? double(days) + fraction : double(days) - fraction;
    return true;
}

QString formatIsoDate(vb::Date date)
{
    const QDateTime dt = date.toQDateTime();
    const QTime time = dt.time();
    // Midnight is written as the date alone, so a date without a time keeps the ten-character form
    // that parseIsoDate also accepts.
    if (time.msecsSinceStartOfDay() == 0)
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Only the sign of the result has a meaning, since the text and byte comparisons may return other
// numbers than -1 and 1.
int compareValues(const Variant& a, const Variant& b)
{
    if (a.isNull() || a.isEmpty() || b.isNull() || b.isEmpty()) {
        const bool aBlank = a.isNull() || a.isEmpty();
        const bool bBlank = b.isNull() || b.isEmpty();
        return aBlank == bBlank ? 0 : (aBlank ? -1 : 1);
    }
    const bool aNumber = a.isNumericType() || a.type() == VarType::Date;
    const bool bNumber = b.isNumericType() || b.type() == VarType::Date;
    if (aNumber && bNumber) {
        const double x = a.doubleValue();
        const double y = b.doubleValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Two texts compare as texts even when both read as numbers, so "10" comes before "9".
    if (a.isString() && b.isString())
        return a.stringValue().compare(b.stringValue(), Qt::CaseInsensitive);
    if (aNumber || bNumber) {
        const Variant& text = aNumber ? b : a;
        if (text.isString() && vb::IsNumeric(text)) {
            const double x = aNumber ? a.doubleValue() : a.toDouble();
            const double y = bNumber ? b.doubleValue() : b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return aNumber ? -1 : 1;
    }
    if (a.type() == VarType::Binary && b.type() == VarType::Binary)
        return a.bytesValue().compare(b.bytesValue());
    // What is left, such as a binary value against a text, is compared as text.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace ado
