/*
 * Writes the changes made to snapshot rows into the SQLite tables behind them as INSERT, UPDATE
 * and DELETE, and looks up single stored values. The work goes by entries of layout.keys:
 * columnsOf gives the fields of a table, keyValue the value that finds its row, and runWrite binds
 * and steps the statement. Column lists, quoted names and the INSERT and read-back texts are built
 * on first use and kept, so they fit only the layout the store had then. After each INSERT,
 * refresh copies the new rowid and the stored values into the snapshot.
 */
#include "platform/ado/rowwriter.h"

#include "platform/ado/connectioncore.h"
#include "platform/ado/enums.h"
#include "platform/ado/errors.h"
#include "platform/ado/rowstore.h"
#include "platform/vb/error.h"

#include <sqlite3.h>

namespace ado::detail {

using vb::Variant;

namespace {

const QString Source = QStringLiteral("ado.Recordset");

// Doubles inner quotes so that a name cannot end its identifier early: a"b becomes "a""b".
QString quoteName(const QString& name)
{
    QString quoted = name;
    if (quoted.contains(QLatin1Char('"')))
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The result is in ascending column order. The INSERT names, their marks and values, and the
// read-back results are all matched by position in this list.
std::vector<int> columnsOfKey(const Layout& layout, int key)
{
    std::vector<int> columns;
    for (int c = 0; c < int(layout.columns.size()); ++c) {
        if (layout.columns[c].key == key)
            columns.push_back(c);
    }
    return columns;
}

void runWrite(ConnectionCore& connection, const QString& sql, const std::vector<Variant>& values,
              bool mustChangeRow)
{
    sqlite3* db = connection.db();
    StatementLease lease(connection, sql);
    for (int i = 0; i < int(values.size()); ++i)
        bindValue(lease.get(), i + 1, values[i]);
    while (stepRow(db, lease.get(), Source)) {
    }
    // SQLite counts a matched row even if its new values equal the old ones, so zero means that
    // the key found no row. The count is read only after the statement has been stepped to its
    // end.
    if (mustChangeRow && sqlite3_changes(db) == 0)
        raiseRowNotFound();
}

} // namespace

const std::vector<int>& RowWriter::columnsOf(int key)
{
    if (keyColumns_.empty())
        keyColumns_.resize(store_.layout->keys.size());
    // The optional tells a list not yet made from one that is made and empty, as for a table of
    // which only the hidden key was selected.
    std::optional<std::vector<int>>& columns = keyColumns_[std::size_t(key)];
    if (!columns)
        columns = columnsOfKey(*store_.layout, key);
    return *columns;
}

const QString& RowWriter::quotedColumn(int column)
{
    if (quotedColumns_.empty())
        quotedColumns_.resize(store_.layout->columns.size());
    QString& quoted = quotedColumns_[std::size_t(column)];
    // A finished name has at least its two quotes, so an empty string can stand for "not made
    // yet".
    if (quoted.isEmpty())
        quoted = quoteName(store_.layout->columns[std::size_t(column)].baseColumn);
    return quoted;
}

const QString& RowWriter::refreshSql(int key)
{
    if (refreshSql_.empty())
        refreshSql_.resize(store_.layout->keys.size());
    QString& sql = refreshSql_[std::size_t(key)];
    if (sql.isEmpty()) {
        QStringList names;
        for (int c : columnsOf(key))
            names << quotedColumn(c);
        // Both texts go into one arg call, which replaces the markers in a single pass; a column
        // name that itself contains %2 is left alone.
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                  .arg(names.join(','), quoteName(store_.layout->keys[std::size_t(key)].table));
    }
    return sql;
}

Variant RowWriter::keyValue(int row, int key) const
{
    // A changed row is looked up by the key it was read with. If the user turned a visible key
    // from 5 into 7, the table still holds 5, and WHERE must ask for 5.
    const int cell = store_.layout->keys[key].cell;
    const auto original = store_.originals.find(row);
    return original != store_.originals.end() ? original->second[cell] : store_.value(row, cell);
}

void RowWriter::insert(int row)
{
    const Layout& layout = *store_.layout;
    if (layout.keys.empty())
        raiseNotUpdatable();
    const RowRef cells = store_.row(row);
    std::vector<int> tables;
    for (int k = 0; k < int(layout.keys.size()); ++k) {
        for (int c : columnsOf(k)) {
            if (!cells[c].isNull()) {
                tables.push_back(k);
                break;
            }
        }
    }
    // A row of nothing but nulls still has to be inserted somewhere: it goes to the table of the
    // first column, or to key 0 when that column belongs to no key.
    if (tables.empty())
        tables.push_back(std::max(0, layout.columns.empty() ? 0 : layout.columns.front().key));
    for (int k : tables) {
        // The statement depends only on which of the table's columns the row sets.
        std::vector<Variant> values;
        QByteArray set;
        for (int c : columnsOf(k)) {
            Variant value = cells[c];
            // Nulls are left out of the statement rather than bound, so that the table's defaults
            // apply. Of three columns with the second null, set is "101" and values holds two
            // entries.
            set += value.isNull() ? '0' : '1';
            if (!value.isNull())
                values.push_back(std::move(value));
        }
        runWrite(connection_, insertSql(k, set), values, false);
        // The rowid is the connection's latest, so it must be fetched before the next table's
        // INSERT replaces it.
        refresh(row, k, sqlite3_last_insert_rowid(connection_.db()));
    }
}

const QString& RowWriter::insertSql(int key, const QByteArray& set)
{
    if (insertSql_.empty())
        insertSql_.resize(store_.layout->keys.size());
    // Rows that fill the same columns share one text; a different pattern of '0' and '1' gets its
    // own entry under the key.
    QString& sql = insertSql_[std::size_t(key)][set];
    if (sql.isEmpty()) {
        QStringList names, marks;
        const std::vector<int>& columns = columnsOf(key);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (set[qsizetype(i)] == '0')
                continue;
            names << quotedColumn(columns[i]);
            marks << QStringLiteral("?");
        }
        const QString table = quoteName(store_.layout->keys[std::size_t(key)].table);
        sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','));
    }
    return sql;
}

void RowWriter::refresh(int row, int key, long long rowid)
{
    const Layout& layout = *store_.layout;
    const std::vector<int>& columns = columnsOf(key);
    // The rowid is stored before the early returns, so the row can be found later even when there
    // is no column to read back.
    store_.set(row, layout.keys[key].cell, Variant(rowid));
    if (columns.empty())
        return;
    sqlite3* db = connection_.db();
    StatementLease lease(connection_, refreshSql(key));
    sqlite3_bind_int64(lease.get(), 1, rowid);
    if (!stepRow(db, lease.get(), Source))
        return;
    // Result i belongs to columns[i] because refreshSql lists the names in the order of columnsOf.
    for (int i = 0; i < int(columns.size()); ++i)
        store_.set(row, columns[i], readColumn(lease.get(), i, layout.columns[columns[i]].type.kind));
}

void RowWriter::update(int row)
{
    const Layout& layout = *store_.layout;
    const auto original = store_.originals.find(row);
    if (original == store_.originals.end())
        return;
    const RowRef cells = store_.row(row);
    // A changed field of a table whose row cannot be told refuses the whole row.
    for (int c = 0; c < int(layout.columns.size()); ++c) {
        // This pass runs before the first UPDATE, so a refusal leaves every table untouched. A
        // changed expression column has no base table; it passes here and is not written.
        if (layout.columns[c].key < 0 && !cells[c].identical(original->second[c])
            && !layout.columns[c].baseTable.isEmpty())
            raiseNotUpdatable();
    }
    for (int k = 0; k < int(layout.keys.size()); ++k) {
        QStringList assignments;
        std::vector<Variant> values;
        for (int c : columnsOf(k)) {
            if (cells[c].identical(original->second[c]))
                continue;
            assignments << quotedColumn(c) + QStringLiteral("=?");
            values.push_back(cells[c]);
        }
        if (assignments.isEmpty())
            continue;
        const Variant key = keyValue(row, k);
        if (key.isNull())
            raiseRowNotFound();
        // The key comes last because its mark follows the SET list: with two changed fields they
        // take the first two marks and the key the third.
        values.push_back(key);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                .arg(quoteName(layout.keys[k].table), assignments.join(','),
                                     quoteName(layout.keys[k].whereColumn));
        runWrite(connection_, sql, values, true);
    }
}

void RowWriter::remove(int row)
{
    const Layout& layout = *store_.layout;
    // In a join only one table loses its row: the one owning the first column that has a key.
    int key = -1;
    for (const ColumnInfo& column : layout.columns) {
        if (column.key >= 0) {
            key = column.key;
            break;
        }
    }
    if (key < 0)
        raiseNotUpdatable();
    const Variant value = keyValue(row, key);
    if (value.isNull())
        raiseRowNotFound();
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2=?")
                            .arg(quoteName(layout.keys[key].table), quoteName(layout.keys[key].whereColumn));
    runWrite(connection_, sql, {value}, true);
}

Variant RowWriter::underlyingValue(int row, int column)
{
    const Layout& layout = *store_.layout;
    const ColumnInfo& info = layout.columns[column];
    // Without a key there is no row to look up, so the snapshot's own value is the answer. Further
    // down, a null key or a row no longer in the table gives Null instead of an error.
    if (info.key < 0)
        return store_.value(row, column);
    const Variant key = keyValue(row, info.key);
    if (key.isNull())
        return Variant::null();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                            .arg(quoteName(info.baseColumn), quoteName(layout.keys[info.key].table),
                                 quoteName(layout.keys[info.key].whereColumn));
    sqlite3* db = connection_.db();
    StatementLease lease(connection_, sql);
    bindValue(lease.get(), 1, key);
    if (!stepRow(db, lease.get(), Source))
        return Variant::null();
    return readColumn(lease.get(), 0, info.type.kind);
}

} // namespace ado::detail
