#pragma once

// Every row of every table of a database file, read outside the program,
// and what an operation did to them: the rows it removed, added and changed,
// each held against the rows a test says it must remove, add and change.
// Rows are told apart by their rowid, so that a row whose key an operation
// rewrites (a recode) counts as changed, not as removed and added.

#include "rawsqlite.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace dbsnapshot {

// A row: column name -> value as text, NULL written as NULL, a blob as hex.
using Row = QMap<QString, QString>;
// A table's rows by rowid.
using Table = QMap<qint64, Row>;
// The tables of a file by name.
using Snapshot = QMap<QString, Table>;

// The rows of every table of file but those skipped (by default the
// AutoNumber counters, which every insert moves).
inline Snapshot take(const QString& file, const QStringList& skipped = {QStringLiteral("sqlite_sequence")})
{
    Snapshot snapshot;
    rawsql::Database db(file, SQLITE_OPEN_READONLY);
    if (!db.isOpen()) {
        ADD_FAILURE() << "cannot open " << file.toStdString();
        return snapshot;
    }
    for (const QString& table :
         db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        if (skipped.contains(table))
            continue;
        Table& rows = snapshot[table];
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QStringLiteral("SELECT rowid AS rowid_, * FROM \"%1\"").arg(table).toUtf8();
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.constData() << ": " << sqlite3_errmsg(db.handle());
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            for (int i = 1; i < sqlite3_column_count(stmt); ++i) {
                const QString column = QString::fromUtf8(sqlite3_column_name(stmt, i));
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_NULL:
                    row.insert(column, QStringLiteral("NULL"));
                    break;
                case SQLITE_BLOB:
                    row.insert(column, QString::fromLatin1(
                                           QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                                      sqlite3_column_bytes(stmt, i))
                                               .toHex()));
                    break;
                default:
                    row.insert(column,
                               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
                }
            }
            rows.insert(sqlite3_column_int64(stmt, 0), row);
        }
        sqlite3_finalize(stmt);
    }
    return snapshot;
}

// The rows of a table that hold the values given (a subset of their
// columns). A test names them by what they are, never by a rowid.
struct Rows {
    QString table;
    Row where;
    int count = 0;   // how many there are, counted by hand: a rule that picks none proves nothing
};

// Rows picked by a rule, and the columns they must end with.
struct Changed {
    Rows rows;
    Row to;
};

// Rows that must appear: in table, count rows holding values.
struct Added {
    QString table;
    Row values;
    int count = 1;
};

// What an operation must do: every row it removes, adds and changes. Any
// other difference between the two snapshots is a fault.
struct Expected {
    std::vector<Rows> removed = {};
    std::vector<Changed> changed = {};
    std::vector<Added> added = {};
};

inline bool holds(const Row& row, const Row& values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!row.contains(it.key()) || row.value(it.key()) != it.value())
            return false;
    return true;
}

inline QString describe(const QString& table, qint64 rowid, const Row& row)
{
    QStringList columns;
    for (auto it = row.begin(); it != row.end(); ++it)
        columns << it.key() + QLatin1Char('=') + it.value();
    return QStringLiteral("%1#%2 {%3}").arg(table).arg(rowid).arg(columns.join(QStringLiteral(", ")));
}

inline QString describe(const Row& row)
{
    return describe(QStringLiteral("rule"), 0, row);
}

// The rowids of the rows of snapshot a rule picks; a count other than the
// rule's is a fault of the fixture, told in faults.
inline QList<qint64> picked(const Snapshot& snapshot, const Rows& rule, QStringList& faults)
{
    QList<qint64> rowids;
    const Table rows = snapshot.value(rule.table);
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (holds(it.value(), rule.where))
            rowids << it.key();
    if (rowids.size() != rule.count)
        faults << QStringLiteral("the fixture has %1 rows of %2 holding %3, not %4")
                      .arg(rowids.size())
                      .arg(rule.table, describe(rule.where))
                      .arg(rule.count);
    return rowids;
}

// Every difference between before and after that expected does not name,
// and everything expected that did not happen, one line each; empty when the
// operation did exactly what it must.
inline QStringList faults(const Snapshot& before, const Snapshot& after, const Expected& expected)
{
    QStringList faults;
    QMap<QString, QList<qint64>> mustGo;
    for (const Rows& rule : expected.removed)
        mustGo[rule.table] += picked(before, rule, faults);
    QMap<QString, QMap<qint64, Row>> mustChange;
    for (const Changed& change : expected.changed)
        for (const qint64 rowid : picked(before, change.rows, faults))
            mustChange[change.rows.table][rowid].insert(change.to);
    std::vector<Added> toAdd = expected.added;

    QStringList tables = before.keys() + after.keys();
    tables.removeDuplicates();
    for (const QString& table : tables) {
        const Table was = before.value(table);
        const Table is = after.value(table);
        for (auto it = was.begin(); it != was.end(); ++it) {
            const qint64 rowid = it.key();
            const bool gone = !is.contains(rowid);
            if (mustGo.value(table).contains(rowid)) {
                if (!gone)
                    faults << QStringLiteral("not removed: ") + describe(table, rowid, it.value());
                continue;
            }
            if (gone) {
                faults << QStringLiteral("removed: ") + describe(table, rowid, it.value());
                continue;
            }
            const Row now = is.value(rowid);
            Row wanted = it.value();
            wanted.insert(mustChange.value(table).value(rowid));
            if (now != wanted) {
                QStringList differences;
                for (auto column = wanted.begin(); column != wanted.end(); ++column)
                    if (now.value(column.key()) != column.value())
                        differences << QStringLiteral("%1 is %2, must be %3")
                                           .arg(column.key(), now.value(column.key()), column.value());
                faults << QStringLiteral("changed wrongly: %1#%2: %3")
                              .arg(table)
                              .arg(rowid)
                              .arg(differences.join(QStringLiteral("; ")));
            }
        }
        for (auto it = is.begin(); it != is.end(); ++it) {
            if (was.contains(it.key()))
                continue;
            const auto match = std::find_if(toAdd.begin(), toAdd.end(), [&](const Added& added) {
                return added.table == table && added.count > 0 && holds(it.value(), added.values);
            });
            if (match == toAdd.end())
                faults << QStringLiteral("added: ") + describe(table, it.key(), it.value());
            else
                --match->count;
        }
    }
    for (const Added& added : toAdd)
        if (added.count > 0)
            faults << QStringLiteral("%1 rows missing in %2: %3").arg(added.count).arg(added.table, describe(added.values));
    return faults;
}

} // namespace dbsnapshot
