#pragma once

// How a column of the current row of a statement is read as a value of the
// column's old type, for any sink: a sink whose class is known here (the
// packer of snapshot rows) takes each cell without a call through a table.
// A cell is taken from the statement once, as its value, and read from
// that: each of SQLite's column functions looks the cell up again and
// checks the connection's state on the way out, which cost as much as the
// reading itself when done two or three times per cell. The connections
// are each used by one thread, as the value's functions ask.

#include "platform/ado/values.h"
#include "platform/vb/currency.h"
#include "platform/vb/date.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>

namespace ado::detail {

// Stored amounts nearly always have at most four decimals; those convert
// exactly without the decimal rounding of Currency::fromDouble, which is
// kept for the rest (ties, more decimals, huge values).
vb::Currency currencyOfStored(double value);

// A Yes/No column holding a text (a database made elsewhere): a text the
// old conversions read as Yes or No is that, any other value is No, so that
// every flag reads as a flag.
bool storedTextIsYes(sqlite3_value* cell, int storage);

inline bool isNumericStorage(int storage)
{
    return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
}

// A whole number as the old engine held it: a Long if it fits, else a Double.
template <class Sink>
inline void integerOfStorage(sqlite3_int64 value, Sink& sink)
{
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        sink.whole(vb::VarType::Long, value);
    else
        sink.real(vb::VarType::Double, static_cast<double>(value));
}

// A value as its storage class gives it. The bytes of a text or blob are
// read before their size, as SQLite asks.
template <class Sink>
inline void byStorageClass(sqlite3_value* cell, int storage, Sink& sink)
{
    switch (storage) {
    case SQLITE_INTEGER:
        integerOfStorage(sqlite3_value_int64(cell), sink);
        return;
    case SQLITE_FLOAT:
        sink.real(vb::VarType::Double, sqlite3_value_double(cell));
        return;
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(cell));
        sink.bytes(data, sqlite3_value_bytes(cell));
        return;
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        sink.text(text, sqlite3_value_bytes(cell));
        return;
    }
    }
}

template <class Sink>
inline void readDate(sqlite3_value* cell, int storage, Sink& sink)
{
    if (isNumericStorage(storage)) {
        sink.real(vb::VarType::Date, vb::Date(sqlite3_value_double(cell)).serial);
        return;
    }
    if (storage == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        vb::Date date;
        if (parseIsoDate(text, sqlite3_value_bytes(cell), &date)) {
            sink.real(vb::VarType::Date, date.serial);
            return;
        }
    }
    byStorageClass(cell, storage, sink);   // not a date: keep what is there
}

template <class Sink>
inline void readWhole(sqlite3_value* cell, int storage, ColumnKind kind, Sink& sink)
{
    if (storage != SQLITE_INTEGER) {
        byStorageClass(cell, storage, sink);
        return;
    }
    const sqlite3_int64 value = sqlite3_value_int64(cell);
    if (kind == ColumnKind::Integer && value >= std::numeric_limits<std::int16_t>::min()
        && value <= std::numeric_limits<std::int16_t>::max())
        sink.whole(vb::VarType::Integer, value);
    else if (kind == ColumnKind::Byte && value >= 0 && value <= 255)
        sink.whole(vb::VarType::Byte, value);
    else
        integerOfStorage(value, sink);
}

template <class Sink>
inline void readColumnInto(sqlite3_stmt* stmt, int i, ColumnKind kind, Sink& sink)
{
    sqlite3_value* const cell = sqlite3_column_value(stmt, i);
    const int storage = sqlite3_value_type(cell);
    if (storage == SQLITE_NULL) {
        sink.null();
        return;
    }
    const bool numeric = isNumericStorage(storage);
    switch (kind) {
    case ColumnKind::Date:
        readDate(cell, storage, sink);
        return;
    case ColumnKind::Boolean:
        sink.whole(vb::VarType::Boolean, (numeric ? sqlite3_value_double(cell) != 0 : storedTextIsYes(cell, storage)) ? 1 : 0);
        return;
    case ColumnKind::Long:
    case ColumnKind::Integer:
    case ColumnKind::Byte:
        readWhole(cell, storage, kind, sink);
        return;
    case ColumnKind::Double:
    case ColumnKind::Single:
        if (numeric)
            sink.real(vb::VarType::Double, sqlite3_value_double(cell));
        else
            byStorageClass(cell, storage, sink);
        return;
    case ColumnKind::Currency:
        if (numeric)
            sink.whole(vb::VarType::Currency, currencyOfStored(sqlite3_value_double(cell)).raw());
        else
            byStorageClass(cell, storage, sink);
        return;
    case ColumnKind::Binary:
        if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
            const auto* data = static_cast<const char*>(sqlite3_value_blob(cell));
            sink.bytes(data, sqlite3_value_bytes(cell));
        } else {
            byStorageClass(cell, storage, sink);
        }
        return;
    default:
        byStorageClass(cell, storage, sink);
        return;
    }
}

} // namespace ado::detail
