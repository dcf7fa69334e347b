#pragma once
// The raw side of the list benchmarks: the program's query translated once by
// the dialect, then stepped with the sqlite3 API on a read-only connection of
// its own, so that what it costs is SQLite's work and nothing of the layer.
#include "platform/jet/dialect.h"

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

#include <cstddef>
#include <vector>

namespace bench {

class RawQuery {
public:
    RawQuery(const QString& databasePath, const QString& sql)
    {
        sqlite3_open_v2(databasePath.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        jet::prepareConnection(db_);
        sql_ = jet::translate(db_, sql).sql.toUtf8();
    }
    ~RawQuery()
    {
        jet::releaseStatements(db_);
        sqlite3_close(db_);
    }
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    // Prepares the query afresh and calls row with the statement on each of
    // its rows.
    template <class Row>
    void forEachRow(Row&& row) const
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sql_.constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt);
        sqlite3_finalize(stmt);
    }

private:
    sqlite3* db_ = nullptr;
    QByteArray sql_;
};

// Prepares sql afresh on db, binds values to its parameters as texts in
// their order and calls row with the statement on each of its rows.
template <class Row>
void stepBound(sqlite3* db, const QByteArray& sql, const std::vector<QByteArray>& values, Row&& row)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, int(i) + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
}

// A text column of the current row.
inline QString columnText(sqlite3_stmt* stmt, int column)
{
    // The text first, then its length in bytes, as SQLite asks.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

} // namespace bench
