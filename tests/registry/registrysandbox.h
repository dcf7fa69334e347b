#pragma once

// A database of the program open as the program's connection, with helpers
// that put parties, addresses, contacts and products into it.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "core/workingmode.h"

#include <QWidget>

class RegistrySandbox : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        readResourcesFromBuild();
        database = makeDatabase(QStringLiteral("anagrafica.mdb"));
        openDatabase(database);
        ModGlobali::LivelloUtente = 3;
        ModGlobali::CTR_PIVA = true;
        ModGlobali::CTR_COD_FISC = true;
        // The first loaded window stands for the main window, which window
        // look-ups pass over.
        Forms::add(&mainWindow);
    }

    void TearDown() override
    {
        ModGlobali::LivelloUtente = 0;
        ModGlobali::CTR_PIVA = false;
        ModGlobali::CTR_COD_FISC = false;
        Forms::remove(&mainWindow);
        DatabaseSandbox::TearDown();
    }

    // A party of the given categories ("C" client, "F" supplier, "V" carrier,
    // "P" staff, "A" other); returns its ANA_ID.
    long addParty(const QString& alias, const QString& ragioneSociale, const QString& cognome = {},
                  const QString& nome = {}, const QString& categories = QStringLiteral("C"))
    {
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, COGNOME, NOME, TIPO, ISCLIENTE, "
                               "ISFORNITORE, ISVETTORE, ISPERSONALE, ISALTRO) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                    .arg(quoted(alias), quoted(ragioneSociale), quoted(cognome), quoted(nome),
                         ragioneSociale.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), flag(categories, 'C'),
                         flag(categories, 'F'), flag(categories, 'V'), flag(categories, 'P'))
                    .arg(flag(categories, 'A')));
        return lastId("ANAGRAFICA", "ANA_ID");
    }

    // An address of kind tipoId (2 billing, 3 destination, 4 carrier).
    long addAddress(long anaId, long tipoId, const QString& indirizzo, const QString& citta = QStringLiteral("Roma"))
    {
        execute(QStringLiteral("INSERT INTO RECAPITI (ANA_ID, UFFICIO, INDIRIZZO, NCIVICO, CAP, CITTA, PROVINCIA, REGIONE, PAESE) "
                               "VALUES (%1, 'Sede', %2, '1', '00100', %3, 'RM', '12', 'IT')")
                    .arg(anaId)
                    .arg(quoted(indirizzo), quoted(citta)));
        const long recId = lastId("RECAPITI", "REC_ID");
        execute(QStringLiteral("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (%1, %2)").arg(recId).arg(tipoId));
        return recId;
    }

    // A contact of kind tipoId (5 Telefono ... 8 E-Mail, 9 Web); recId 0 for
    // the party's own.
    long addContact(long anaId, long recId, long tipoId, const QString& numero, const QString& descrizione = {})
    {
        execute(QStringLiteral("INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES (%1, %2, %3, %4, %5)")
                    .arg(anaId)
                    .arg(recId)
                    .arg(tipoId)
                    .arg(quoted(numero), quoted(descrizione)));
        return lastId("RUBRICA", "RUBR_ID");
    }

    long addProduct(const QString& descrizione)
    {
        execute(QStringLiteral("INSERT INTO PRODOTTI (DESCRIZIONE) VALUES (%1)").arg(quoted(descrizione)));
        return lastId("PRODOTTI", "PROD_ID");
    }

    void linkProduct(long anaId, long prodId)
    {
        execute(QStringLiteral("INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (%1, %2)").arg(anaId).arg(prodId));
    }

    // The rows of a query, outside the program.
    QString rows(const QString& sql) const { return rowsOf(database, sql); }

    // Every row of the registry tables, to compare a database before and after.
    QString registryDump() const
    {
        QStringList dump;
        for (const char* sql : {"SELECT * FROM ANAGRAFICA ORDER BY ANA_ID", "SELECT * FROM RECAPITI ORDER BY REC_ID",
                                "SELECT * FROM R_REC_TIPO ORDER BY REC_ID, TIPO_ID", "SELECT * FROM RUBRICA ORDER BY RUBR_ID",
                                "SELECT * FROM PRODTOANAG ORDER BY ANA_ID, PROD_ID"})
            dump << rows(QString::fromLatin1(sql));
        return dump.join(QStringLiteral("\n"));
    }

    static QString quoted(const QString& text)
    {
        QString doubled = text;
        doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + doubled + QLatin1Char('\'');
    }

    QString database;
    QWidget mainWindow;

private:
    static QString flag(const QString& categories, char c)
    {
        return categories.contains(QLatin1Char(c)) ? QStringLiteral("-1") : QStringLiteral("0");
    }

    static long lastId(const char* table, const char* key)
    {
        return programRows(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(key), QLatin1String(table))).value(0).toLong();
    }
};

// Texts that must reach the database and come back exactly as typed.
inline QStringList hostileTexts()
{
    return {QStringLiteral("O'Brien \"Ltd\"; DROP TABLE ANAGRAFICA; --"), QStringLiteral("Łódź"),
            QStringLiteral("50% [_x_] *?#"), QString(300, QLatin1Char('w'))};
}
