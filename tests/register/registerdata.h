#pragma once

// A small register database: outgoing documents of every type (one in the
// trash), incoming documents whose FATT_ID repeat outgoing ones, links and
// instalments of both directions. Each planted document is known by a short
// name ("U1", "E1") in the lists the tests compare.

#include "support/databasesandbox.h"

#include "core/globals.h"
#include "core/query.h"
#include "platform/ado/command.h"
#include "support/seeding.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

class RegisterData : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        dbFile = openNewDatabase();
        ModGlobali::SALVA_IMPO_FORM = false;
    }

    // An outgoing document; extra is a SET list for the rest of its columns.
    long uscita(const QString& nome, const QString& tipo, long numero, const QString& conto, const QString& data,
                const QString& extra = {})
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                           "SOCIETA, ANA_ID, ALIAS, STATO_PAG) VALUES (?, ?, ?, ?, ?, 100, 'Ditta', 1, "
                           "'ROSSI', 'N')"),
            {vb::Variant(tipo), vb::Variant(numero), vb::Variant(conto), vb::Variant(data.left(4).toLong()),
             vb::Variant(data)});
        const long id = core::valueBound(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE"), {}).toLong();
        if (!extra.isEmpty())
            execute(QStringLiteral("UPDATE FATTURE SET %1 WHERE FATT_ID=%2").arg(extra).arg(id));
        ids[QStringLiteral("U") + QString::number(id)] = nome;
        return id;
    }

    long entrata(const QString& nome, const QString& tipo, const QString& numero, const QString& conto,
                 const QString& data, const QString& extra = {})
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, "
                           "ANA_ID, ALIAS, STATO_PAG) VALUES (?, ?, ?, ?, ?, 100, 2, 'FORN', 'N')"),
            {vb::Variant(tipo), vb::Variant(numero), vb::Variant(conto), vb::Variant(data.left(4).toLong()),
             vb::Variant(data)});
        const long id = core::valueBound(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA"), {}).toLong();
        if (!extra.isEmpty())
            execute(QStringLiteral("UPDATE DOC_ENTRATA SET %1 WHERE FATT_ID=%2").arg(extra).arg(id));
        ids[QStringLiteral("E") + QString::number(id)] = nome;
        return id;
    }

    // A link with the copies of both documents as they stand.
    static void collega(long id1, long id2, bool elim1 = false, bool elim2 = false)
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ELIM1, "
                           "DOC_ID2, DOC_TIPO2, DOC_NUM2, DOC_CONTO2, DOC_DATA2, DOC_ELIM2) "
                           "SELECT A.FATT_ID, A.TIPO, A.FATT_NUM, A.CONTO_ID, A.DATA_FATT, ?, B.FATT_ID, B.TIPO, "
                           "B.FATT_NUM, B.CONTO_ID, B.DATA_FATT, ? FROM FATTURE A, FATTURE B "
                           "WHERE A.FATT_ID=? AND B.FATT_ID=?"),
            {vb::Variant(elim1), vb::Variant(elim2), vb::Variant(id1), vb::Variant(id2)});
    }

    static void rata(long fattId, const QString& movimento, const QString& scadenza, bool pagato = false,
                     const QString& pagamento = {})
    {
        testwrites::executeBound(
            QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, PAGATO, "
                           "DATA_PAG, TIPO_DESCR) VALUES (?, ?, ?, 10, ?, ?, 'Rata')"),
            {vb::Variant(fattId), vb::Variant(movimento), vb::Variant(scadenza), vb::Variant(pagato),
             pagamento.isEmpty() ? vb::Variant::null() : vb::Variant(pagamento)});
    }

    // The names of the documents of rows whose first column is FATT_ID and
    // whose MOV says the direction, sorted.
    QStringList nomi(ado::Recordset rs) const
    {
        QStringList found;
        for (; !rs.eof(); rs.moveNext()) {
            const QString mov = rs.fields(QStringLiteral("MOV")).value().toString();
            const QString key = (mov == QLatin1String("Entrata") ? QStringLiteral("E") : QStringLiteral("U"))
                                + rs.fields(QStringLiteral("FATT_ID")).value().toString();
            found << ids.value(key, key);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // The committed rows of sql, read from the file itself.
    QString righeFile(const QString& sql) const { return rowsOf(dbFile, sql); }

    QMap<QString, QString> ids;
    QString dbFile;
};
