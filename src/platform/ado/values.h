#pragma once

#include "platform/ado/enums.h"
#include "platform/vb/variant.h"

#include <QString>

struct sqlite3_stmt;

namespace ado {

// What a column held in the old database, told by its declared type; it
// decides the subtype of the values read and how written values are stored.
enum class ColumnKind {
    Untyped,    // an expression: the value's own storage class decides
    Date, Boolean, Long, Integer, Byte, Double, Single, Currency, Text, Memo, Binary,
};

struct ColumnType {
    ColumnKind kind = ColumnKind::Untyped;
    DataTypeEnum type = adVarWChar;
    long definedSize = 0;
};

// The old type of a column from its SQLite declared type (null for expressions).
ColumnType columnTypeFromDeclared(const char* declaredType);

// The old type of an expression column, from its first non-Null value.
ColumnType columnTypeFromValue(const vb::Variant& value);

// Reads column i of the current row of stmt as a value of the column's old type.
vb::Variant readColumn(sqlite3_stmt* stmt, int i, ColumnKind kind);

// Where a column read lands. Texts and binary values come as the database's
// bytes, so that a sink that keeps bytes makes no QString on the way.
// Numbers and Null come as they are, so that a sink that keeps them makes
// no Variant either; by default they are made into one for value().
class ColumnSink {
public:
    virtual ~ColumnSink() = default;
    virtual void value(const vb::Variant& value) = 0;
    virtual void text(const char* utf8, int size) = 0;
    virtual void bytes(const char* data, int size) = 0;
    virtual void null();
    // Of subtype Boolean (0 or 1), Integer, Long or Byte, or a Currency's raw value.
    virtual void whole(vb::VarType type, std::int64_t value);
    // Of subtype Double, or a Date's serial.
    virtual void real(vb::VarType type, double value);
};

// The same reading, handed to sink.
void readColumn(sqlite3_stmt* stmt, int i, ColumnKind kind, ColumnSink& sink);

// Binds value to parameter index (1-based) as the database stores it:
// dates as ISO text, Yes/No as -1/0, amounts as doubles.
void bindValue(sqlite3_stmt* stmt, int index, const vb::Variant& value);

// Converts a value assigned to a field to the field's type, as the old
// engine did on assignment (Italian settings); raises type mismatch (13).
vb::Variant convertForColumn(ColumnKind kind, const vb::Variant& value);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (also with a 'T'); false when text is not such a date.
bool parseIsoDate(const char* text, int length, vb::Date* out);
QString formatIsoDate(vb::Date date);

// Ordering for Sort and Find/Filter: Null first, numbers (dates included)
// numerically, text without regard to case; a number and a text that reads
// as a number compare numerically, otherwise numbers come before text.
int compareValues(const vb::Variant& a, const vb::Variant& b);

} // namespace ado
