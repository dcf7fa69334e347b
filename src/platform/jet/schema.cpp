/*
 * Answers what columns a table or view has by asking SQLite's catalogue, and remembers the answer.
 * A look-up goes from table() to the map, and for a new name on to read(), which runs two kept
 * statements through forEachRow: one tells whether the name exists and is a view, the other lists
 * its columns. Apart from that, valueClassOf sorts a declared type into the kind of value it
 * holds.
 */
#include "platform/jet/schema.h"

#include "platform/jet/dialect.h"

#include <sqlite3.h>

namespace jet {

const ColumnInfo* TableInfo::column(const QString& name) const
{
    for (const ColumnInfo& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

Schema::~Schema()
{
    releaseStatements();
}

void Schema::releaseStatements()
{
    // Finalizing a null statement does nothing, so the destructor may run after an explicit
    // release. The nulls set below make prepared() compile again.
    sqlite3_finalize(kindQuery_);
    sqlite3_finalize(columnsQuery_);
    kindQuery_ = nullptr;
    columnsQuery_ = nullptr;
}

const TableInfo* Schema::table(const QString& name)
{
    const QString key = name.toUpper();
    auto it = tables_.find(key);
    // A name that was not found is stored too, as nullopt, so asking again costs no query until
    // clear().
    if (it == tables_.end())
        it = tables_.emplace(key, read(name)).first;
    return it->second.has_value() ? &*it->second : nullptr;
}

sqlite3_stmt* Schema::prepared(sqlite3_stmt*& kept, const char* sql)
{
    if (!kept && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK) {
        sqlite3_finalize(kept);
        kept = nullptr;
    }
    return kept;
}

namespace {

QString columnText(sqlite3_stmt* stmt, int column)
{
    // The text is fetched before its length: that call converts the value to UTF-8, and the byte
    // count then refers to this form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

// Runs a kept one-parameter query over the catalogue; the name is bound,
// never pasted into the SQL. The query is reset however the walk ends, so
// that it holds no read of the file between look-ups.
template <typename RowFn>
bool forEachRow(sqlite3_stmt* stmt, const QString& name, RowFn&& onRow)
{
    if (!stmt)
        return false;
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } reset{stmt};
    const QByteArray utf8 = name.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the name, because the binding outlives utf8 in the kept
    // statement.
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        onRow(stmt);
    return true;
}

} // namespace

std::optional<TableInfo> Schema::read(const QString& name)
{
    std::optional<TableInfo> info;
    forEachRow(prepared(kindQuery_, "SELECT type FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
                                    "AND type IN ('table','view')"),
               name, [&](sqlite3_stmt* stmt) {
                   // Filled only when a row arrives; without one, info stays nullopt and read()
                   // stops before the column query.
                   info = TableInfo{};
                   info->isView = columnText(stmt, 0) == QLatin1String("view");
               });
    if (!info)
        return std::nullopt;
    forEachRow(prepared(columnsQuery_, "SELECT name, type FROM pragma_table_info(?1)"), name,
               [&](sqlite3_stmt* stmt) {
                   info->columns.append(ColumnInfo{columnText(stmt, 0), columnText(stmt, 1).toUpper()});
               });
    return info;
}

ValueClass valueClassOf(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    // The two exact names go first, then parts of names, text before numbers: VARCHAR(50) contains
    // CHAR and is Text, DECIMAL(10,2) contains DEC and is Number, BLOB matches nothing and is
    // Other.
    if (type == QLatin1String(DateTimeType))
        return ValueClass::DateTime;
    if (type == QLatin1String(YesNoType))
        return ValueClass::YesNo;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))
        || type.contains(QLatin1String("CLOB")))
        return ValueClass::Text;
    if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL"))
        || type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("NUM")) || type.contains(QLatin1String("DEC")))
        return ValueClass::Number;
    return ValueClass::Other;
}

} // namespace jet
