#pragma once

// A database of the program open as the program's connection, with helpers
// that plant numbering states: documents live or trashed, counters, links,
// lines and instalments.

#include "support/databasesandbox.h"
#include "support/documentlinkrows.h"

#include "core/globals.h"
#include "core/workingmode.h"
#include "numbering/numberingrules.h"

#include <QWidget>

class NumberingSandbox : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        readResourcesFromBuild();
        database = makeDatabase(QStringLiteral("numeri.mdb"));
        openDatabase(database);
        ModGlobali::LivelloUtente = 2;
        Forms::add(&mainWindow);
    }

    void TearDown() override
    {
        ModGlobali::LivelloUtente = 0;
        Forms::remove(&mainWindow);
        DatabaseSandbox::TearDown();
    }

    // An account of a year with its counters row (every counter at 1, the
    // invoices' at fatture).
    void addAccount(const QString& conto, long anno, long fatture = 1)
    {
        runSql(database, QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE) "
                                        "VALUES ('%1', %2, 'Conto %1', '/')")
                             .arg(conto)
                             .arg(anno));
        runSql(database, QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F) VALUES (%1, '%2', %3)")
                             .arg(anno)
                             .arg(conto)
                             .arg(fatture));
    }

    void setCounter(const QString& conto, long anno, long fatture)
    {
        runSql(database, QStringLiteral("UPDATE NUMERAZIONE SET F=%1 WHERE ANNO=%2 AND CONTO_ID='%3'")
                             .arg(fatture)
                             .arg(anno)
                             .arg(conto));
    }

    // A document dated "yyyy-mm-dd"; its FATT_ID.
    long addDocument(long numero, const QString& data, bool cestino = false, const QString& conto = QStringLiteral("001"),
                     const QString& tipo = QStringLiteral("F"))
    {
        runSql(database, QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, "
                                        "TOT_FATT, STATO_PAG) VALUES ('%1', %2, '%3', %4, '%5', %6, 100, 'N')")
                             .arg(tipo)
                             .arg(numero)
                             .arg(conto)
                             .arg(data.left(4))
                             .arg(data)
                             .arg(cestino ? -1 : 0));
        return rowsOf(database, QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
    }

    // A link row between two documents with their copies as they stand.
    void link(long id1, long id2) { testlinks::writeLink(database, id1, id2); }

    // Rows of a query on the file, columns joined by '|', rows by ';'.
    QString rows(const QString& sql) const { return rowsOf(database, sql); }

    // Everything a numbering operation may touch.
    QString dump() const
    {
        QStringList parts;
        for (const char* sql :
             {"SELECT * FROM FATTURE ORDER BY FATT_ID", "SELECT * FROM NUMERAZIONE ORDER BY ANNO, CONTO_ID",
              "SELECT * FROM DOCTODOC ORDER BY DOC_ID1, DOC_ID2", "SELECT * FROM PAGAMENTI ORDER BY PAG_ID",
              "SELECT * FROM DETT_FATTURE ORDER BY FATT_ID, NRIGA",
              "SELECT * FROM CONTI_FATTURAZIONE ORDER BY ANNO, CONTO_ID"})
            parts << rows(QString::fromLatin1(sql));
        return parts.join(QStringLiteral("\n"));
    }

    static numbering::Chiave invoices(const QString& conto = QStringLiteral("001"), long anno = 2010)
    {
        return {QStringLiteral("F"), conto, anno};
    }

    QString database;
    QWidget mainWindow;
};
