#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "support/errorexpect.h"
#include "support/rawsqlite.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A database file in a temporary folder, built with plain SQLite so that the
// layer under test is not used to make its own fixture.
class TestDb {
public:
    TestDb() { EXPECT_TRUE(dir_.isValid()); }

    QString path() const { return dir_.filePath(QStringLiteral("test.mdb")); }
    QString connectionString() const
    {
        return QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path());
    }
    QString dir() const { return dir_.path(); }

    void exec(const char* sql) const
    {
        rawsql::Database(path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rawsql::Dialect::Plain)
            .exec(QString::fromUtf8(sql));
    }

    ado::Connection connect() const
    {
        ado::Connection connection;
        connection.open(connectionString());
        return connection;
    }

private:
    QTemporaryDir dir_;
};

// The invoice tables the program uses most, small.
inline const char* const InvoiceSchema = R"(
CREATE TABLE FATTURE (
    FATT_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FATT_NUM INTEGER,
    TIPO VARCHAR(1),
    DATA_FATT DATETIME_TEXT,
    PAGATO YESNO_INT DEFAULT 0,
    TOTALE CURRENCY_REAL,
    NOTE LONGTEXT);
CREATE UNIQUE INDEX FATT_UNICA ON FATTURE (TIPO, FATT_NUM);
CREATE TABLE DETT_FATTURE (
    DETT_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FATT_ID INTEGER,
    NRIGA SMALLINT,
    DESCRIZIONE VARCHAR(255),
    IVA TINYINT,
    QUANTITA DOUBLE,
    IMPORTO CURRENCY_REAL);
INSERT INTO FATTURE (FATT_NUM, TIPO, DATA_FATT, PAGATO, TOTALE, NOTE)
    VALUES (1, 'F', '2011-03-12', -1, 122.5, 'prima'),
           (2, 'F', '2011-04-01 10:30:00', 0, 61, NULL),
           (1, 'N', '2011-05-20', 0, -10.25, 'nota');
INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, DESCRIZIONE, IVA, QUANTITA, IMPORTO)
    VALUES (1, 1, 'Viti', 20, 10, 50), (1, 2, 'Bulloni', 20, 5, 50.5),
           (2, 1, 'Città', 10, 1, 61), (3, 1, 'Reso', 20, 1, -10.25);
)";

// The invoice tables in a fresh database, with a connection to it and
// recordsets opened the way the program's windows open theirs.
class InvoiceTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(InvoiceSchema);
        connection = db.connect();
    }

    ado::Recordset open(const QString& sql, ado::LockTypeEnum lock = ado::adLockOptimistic)
    {
        ado::Recordset rs;
        rs.open(sql, connection, ado::adOpenStatic, lock);
        return rs;
    }

    TestDb db;
    ado::Connection connection;
};
