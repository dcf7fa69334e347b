#pragma once

#include <QHash>
#include <QList>
#include <QString>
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
// Read lazily and kept until clear().
class Schema {
public:
    explicit Schema(sqlite3* db) : db_(db) {}

    // nullopt when no such table or view exists.
    const TableInfo* table(const QString& name);
    void clear() { tables_.clear(); }

private:
    std::optional<TableInfo> read(const QString& name) const;

    sqlite3* db_;
    QHash<QString, std::optional<TableInfo>> tables_;   // by upper-cased name
};

// The kind of value a declared type holds, for the old engine's conversions.
enum class ValueClass { Text, Number, YesNo, DateTime, Other };
ValueClass valueClassOf(const QString& declaredType);

} // namespace jet
