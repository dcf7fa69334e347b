/*
 * Carries values between the old runtime's variants and SQLite, in both directions. SQLite has no
 * date type, so dates travel as ISO text: isoFromDate writes it, and dateFromIso is strict enough
 * to tell such a text from an ordinary one. variantFromSqlite tries dateFromIso on each text it
 * reads, and resultFromVariant sends dates through isoFromDate. The functions keep no state
 * between calls.
 */
#include "platform/jet/values.h"

#include <sqlite3.h>

#include <cmath>

namespace jet {

namespace {

// The number of digits at from..from+count, or -1 when one is not a digit.
int digits(QStringView text, int from, int count)
{
    // The caller must have checked the length, as text[i] is read without a test. A -1 falls below
    // the lower limits tested in dateFromIso, so a stray letter is refused by the same test as a
    // number out of range.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool isAt(QStringView text, int index, QChar c)
{
    return text[index] == c;
}

} // namespace

std::optional<vb::Date> dateFromIso(QStringView text)
{
    // These are the lengths of the two accepted shapes; once they are settled, the fixed offsets
    // below stay inside the text.
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    if (!isAt(text, 4, u'-') || !isAt(text, 7, u'-'))
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // This relies on DateSerial rolling an excess day into the next month: 2023-04-31 becomes 1
    // May, whose day 1 differs from 31.
    const double date = vb::DateSerial(year, month, day).serial;
    if (vb::Day(vb::Date(date)) != day)
        return std::nullopt;   // 31 April and the like
    if (text.size() == 10)
        return vb::Date(date);
    if (!isAt(text, 10, u' ') || !isAt(text, 13, u':') || !isAt(text, 16, u':'))
        return std::nullopt;
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // At 06:00 the time is 0.25, so day 2 gives 2.25 and day -1 gives -1.25.
    const double time = vb::TimeSerial(hour, minute, second).serial;
    // Before day 0 the old runtime counted the time forward from the day.
    return vb::Date(date >= 0 ? date + time : date - time);
}

QString isoFromDate(vb::Date date)
{
    const QString day = QStringLiteral("%1-%2-%3")
                            .arg(vb::Year(date), 4, 10, QLatin1Char('0'))
                            .arg(vb::Month(date), 2, 10, QLatin1Char('0'))
                            .arg(vb::Day(date), 2, 10, QLatin1Char('0'));
    const int h = vb::Hour(date), m = vb::Minute(date), s = vb::Second(date);
    // Midnight is written as the day alone; dateFromIso reads both forms to the same value, so
    // nothing is lost.
    if (h == 0 && m == 0 && s == 0)
        return day;
    return day + QStringLiteral(" %1:%2:%3")
                     .arg(h, 2, 10, QLatin1Char('0'))
                     .arg(m, 2, 10, QLatin1Char('0'))
                     .arg(s, 2, 10, QLatin1Char('0'));
}

vb::Variant variantFromSqlite(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_value_int64(value);
        return vb::Variant(static_cast<long long>(n));
    }
    case SQLITE_FLOAT:
        return vb::Variant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // The text pointer is fetched before the byte count, because a conversion to UTF-8 may
        // change the length.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const QString s = QString::fromUtf8(text, sqlite3_value_bytes(value));
        if (const auto date = dateFromIso(s))
            return vb::Variant(*date);
        return vb::Variant(s);
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return vb::Variant(QByteArray(bytes, sqlite3_value_bytes(value)));
    }
    default:
        return vb::Variant::null();
    }
}

void resultFromVariant(sqlite3_context* context, const vb::Variant& value)
{
    switch (value.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
        sqlite3_result_null(context);
        return;
    case vb::VarType::Boolean:
        sqlite3_result_int(context, value.boolValue() ? -1 : 0);
        return;
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Byte:
        sqlite3_result_int64(context, value.longValue());
        return;
    case vb::VarType::Double:
    case vb::VarType::Currency:
        sqlite3_result_double(context, value.doubleValue());
        return;
    case vb::VarType::Date: {
        const QByteArray iso = isoFromDate(value.dateValue()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; iso is gone when this block ends.
        sqlite3_result_text(context, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
        return;
    }
    case vb::VarType::String: {
        const QByteArray utf8 = value.stringValue().toUtf8();
        sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case vb::VarType::Binary: {
        const QByteArray& bytes = value.bytesValue();
        sqlite3_result_blob(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    }
    sqlite3_result_null(context);
}

} // namespace jet
