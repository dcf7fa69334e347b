#pragma once

#include <QList>
#include <QString>
#include <map>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

struct ColumnInfo {
    QString name;
    QString declaredType;   // upper case, as the schema wrote it
};

struct TableInfo {
    bool isView = false;
    QList<ColumnInfo> columns;

    const ColumnInfo* column(const QString& name) const;
};

// The tables of one connection as far as the translator needs them: column
// names in order (for SELECT * over joins and the old name scoping) and
// declared types (for the conversions the old engine made on assignment).
// Read lazily and kept until clear(); a pointer that table() hands out stays
// valid until then, however many other names are looked up meanwhile (one
// translation holds several while it reads more).
//
// The two queries over the catalogue stay prepared between look-ups (every
// table costs a bind and a step, not two compilations); SQLite compiles them
// again by itself after a change of the schema. A connection with prepared
// statements left does not close: releaseStatements() before closing it.
class Schema {
public:
    explicit Schema(sqlite3* db) : db_(db) {}
    ~Schema();
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

    // nullopt when no such table or view exists.
    const TableInfo* table(const QString& name);
    void clear() { tables_.clear(); }

    // Finalizes the kept queries; the next look-up that reads prepares them again.
    void releaseStatements();

private:
    std::optional<TableInfo> read(const QString& name);
    sqlite3_stmt* prepared(sqlite3_stmt*& kept, const char* sql);

    sqlite3* db_;
    sqlite3_stmt* kindQuery_ = nullptr;
    sqlite3_stmt* columnsQuery_ = nullptr;
    std::map<QString, std::optional<TableInfo>> tables_;   // by upper-cased name; entries never move
};

// The kind of value a declared type holds, for the old engine's conversions.
enum class ValueClass { Text, Number, YesNo, DateTime, Other };
ValueClass valueClassOf(const QString& declaredType);

} // namespace jet
