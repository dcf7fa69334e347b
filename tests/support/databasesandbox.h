#pragma once

// A program sandbox with databases in it: copies of the template made on
// request, the program's connection opened on one of them and closed again
// when the test ends, and ways to look at the rows without the program.

#include "programdatabase.h"
#include "programsandbox.h"

#include "core/query.h"
#include "platform/ado/recordset.h"
#include "platform/jet/dialect.h"

#include <sqlite3.h>

class DatabaseSandbox : public ProgramSandbox {
protected:
    void TearDown() override
    {
        testdb::close();
        ProgramSandbox::TearDown();
    }

    // A database of the program inside the sandbox: a copy of the template.
    QString makeDatabase(const QString& name)
    {
        const QString target = path(name);
        testdb::copyTemplate(target);
        return target;
    }

    // Makes file the current database, open as the program's connection.
    static void openDatabase(const QString& file) { testdb::open(file); }

    static bool programConnectionOpen() { return ModGlobali::Connessione.state() == ado::adStateOpen; }

    static void execute(const QString& sql) { ModGlobali::Connessione.execute(sql); }

    // Rows of a query on the program's connection, columns joined by "|".
    static QStringList programRows(const QString& sql)
    {
        ado::Recordset rs = ModGlobali::Connessione.execute(sql);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList columns;
            for (int i = 0; i < rs.fieldCount(); ++i)
                columns << rs.fields(i).value().toString();
            rows << columns.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The rows of a table, as the program counts them.
    static long count(const QString& table, const QString& where = {}) { return ModGenerale::ContaRecord(table, where); }

    // Statements run straight on a database file, outside the program.
    static void runSql(const QString& file, const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        jet::prepareConnection(db);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The rows of a query on a file, outside the program, as text: columns
    // joined by '|', rows by ';'; empty when the file does not open or the
    // query fails.
    static QString rowsOf(const QString& file, const QString& sql)
    {
        sqlite3* db = nullptr;
        QString rows;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            jet::prepareConnection(db);
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
                QStringList lines;
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    QStringList columns;
                    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                        columns << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                                        ? QStringLiteral("NULL")
                                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
                    lines << columns.join(QLatin1Char('|'));
                }
                rows = lines.join(QLatin1Char(';'));
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return rows;
    }
};
