#pragma once

#include <QList>
#include <QString>
#include <map>
#include <optional>

struct sqlite3;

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
class Schema {
public:
    explicit Schema(sqlite3* db) : db_(db) {}

    // nullopt when no such table or view exists.
    const TableInfo* table(const QString& name);
    void clear() { tables_.clear(); }

private:
    std::optional<TableInfo> read(const QString& name) const;

    sqlite3* db_;
    std::map<QString, std::optional<TableInfo>> tables_;   // by upper-cased name; entries never move
};

// The kind of value a declared type holds, for the old engine's conversions.
enum class ValueClass { Text, Number, YesNo, DateTime, Other };
ValueClass valueClassOf(const QString& declaredType);

} // namespace jet
