#pragma once

// A program sandbox with databases in it: copies of the template made on
// request, the program's connection opened on one of them and closed again
// when the test ends, and ways to look at the rows without the program.

#include "programdatabase.h"
#include "programsandbox.h"
#include "rawsqlite.h"
#include "seeding.h"

#include "core/query.h"
#include "platform/ado/recordset.h"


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

    // A new database made from the template, open as the program's connection.
    QString openNewDatabase(const QString& name = QStringLiteral("prova.mdb"))
    {
        const QString file = makeDatabase(name);
        openDatabase(file);
        return file;
    }

    static bool programConnectionOpen() { return ModGlobali::Connessione.state() == ado::adStateOpen; }

    // A fixture's rows written on the program's connection (see seeding.h).
    static void execute(const QString& sql) { testwrites::execute(sql); }

    // Rows of a query on the program's connection, columns joined by "|".
    static QStringList programRows(const QString& sql) { return rowsText(ModGlobali::Connessione.execute(sql)); }
    // The same for a query with bound values.
    static QStringList programRows(const core::BoundQuery& query) { return rowsText(core::queryBound(query)); }

    static QStringList rowsText(ado::Recordset rs)
    {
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
    static void runSql(const QString& file, const QString& sql) { rawsql::Database(file).exec(sql); }

    // The rows of a query on a file, outside the program, as text: columns
    // joined by '|', rows by ';'; empty when the file does not open or the
    // query fails.
    static QString rowsOf(const QString& file, const QString& sql)
    {
        return rawsql::Database(file, SQLITE_OPEN_READONLY).rows(sql).join(QLatin1Char(';'));
    }
};
