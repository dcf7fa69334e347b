#pragma once

#include "platform/jet/dialect.h"
#include "support/rawsqlite.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

// A small in-memory database with the declared types the schema uses, and
// helpers that run old-dialect texts through the translator.
class JetDb {
public:
    JetDb();
    ~JetDb();
    JetDb(const JetDb&) = delete;
    JetDb& operator=(const JetDb&) = delete;

    sqlite3* handle() const { return db_; }

    // Runs plain SQLite text; fails the test on an error.
    void exec(const char* sql);

    // Translates and runs a statement of the old dialect; rows as
    // "a|b" lines joined by "\n", NULL written as NULL.
    QString rows(const QString& jetSql, const jet::TranslateOptions& options = {});
    QString rawRows(const QString& sqliteSql);
    QStringList columnNames(const QString& jetSql);

private:
    rawsql::Database memory_;
    sqlite3* db_ = nullptr;
};
