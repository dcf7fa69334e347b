#pragma once

// A database file opened with plain SQLite, outside the program's data layer,
// so that a test makes or reads its fixture without the code under test. With
// the dialect's functions and collation registered (the default) it reads
// and writes the program's own tables; without them it is SQLite alone.

#include "platform/jet/dialect.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace rawsql {

// Runs one or more statements on db; false when one fails.
inline bool tryExec(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The rows of a query on db, columns joined by '|', NULL written as NULL.
// A query that fails gives no rows, and its message in error when asked.
inline QStringList rows(sqlite3* db, const QString& sql, QString* error = nullptr)
{
    QStringList lines;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return lines;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            columns << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
        lines << columns.join(QLatin1Char('|'));
    }
    sqlite3_finalize(stmt);
    return lines;
}

enum class Dialect { Plain, Registered };

class Database {
public:
    explicit Database(const QString& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      Dialect dialect = Dialect::Registered)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        if (dialect == Dialect::Registered)
            jet::prepareConnection(db_);
    }
    // A statement of the connection left unfinalized keeps it open: the
    // test that left it fails here.
    ~Database()
    {
        jet::releaseStatements(db_);   // what the translator kept prepared on it
        if (db_ && sqlite3_close(db_) != SQLITE_OK)
            ADD_FAILURE() << "a statement is left on the connection: " << sqlite3_errmsg(db_);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Runs one or more statements; a failure fails the test, naming it.
    void exec(const QString& sql)
    {
        ASSERT_TRUE(isOpen()) << "database not open";
        EXPECT_TRUE(tryExec(db_, sql)) << sql.toStdString() << ": " << sqlite3_errmsg(db_);
    }

    // The rows of a query, columns joined by '|', NULL written as NULL;
    // none when the query fails.
    QStringList rows(const QString& sql) { return isOpen() ? rawsql::rows(db_, sql) : QStringList(); }

private:
    sqlite3* db_ = nullptr;
};

} // namespace rawsql
