#pragma once
// A shop's database as the benchmarks of lists, reports and start-up read
// it: the empty-database template filled, with plain SQL, with the parties
// and two years of documents (the year before and the year measured, 2011),
// so that a query that forgets its year reads twice what it shows. Each year
// has its outgoing documents of every type with their lines and the
// invoices' and receipts' two instalments each, and its incoming documents
// with one instalment each. Sums are in cents, so every printed total is
// exact.
#include "core/globals.h"
#include "core/programconnection.h"
#include "platform/ado/connection.h"
#include "platform/jet/dialect.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <stdexcept>

namespace bench {

inline constexpr int ShopYearMeasured = 2011;
// The program's today while it reads the shop: after the year, with some of
// its instalments still unpaid and so overdue.
inline QDate shopToday() { return QDate(ShopYearMeasured + 1, 3, 1); }

struct ShopSizes {
    int parties = 2000;
    int outgoing = 20000;     // outgoing documents a year
    int incoming = 5000;      // incoming documents a year
    int linesPerDocument = 10;
};

class ShopYear {
public:
    explicit ShopYear(const ShopSizes& sizes) : sizes_(sizes)
    {
        if (!QFile::copy(QStringLiteral(LORVO_RESOURCE_DIR "/dbstruttura"), path()))
            throw std::runtime_error("the database template is missing");
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        jet::prepareConnection(db);
        char* error = nullptr;
        const QByteArray sql = script().toUtf8();
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            throw std::runtime_error(("the shop's data were not written: " + message).toStdString());
    }

    QString path() const { return dir_.filePath(QStringLiteral("negozio.mdb")); }
    const ShopSizes& sizes() const { return sizes_; }

    // Opens the database as the program's connection, as a user of level 3.
    void open() const
    {
        if (ModGlobali::Connessione.state() == ado::adStateOpen)
            core::closeProgramConnection();
        ModIni::PathDb = path();
        core::openProgramConnection();
        ModGlobali::LivelloUtente = 3;
    }

private:
    // Document i of a year is of type "FFFFFFRRNPOB"[i % 12], dated on day
    // i % 28 + 1 of month i / 12 % 12 + 1 (every type in every month), for party i % parties + 1; its lines
    // sell five hundred articles and add up to its taxable amount, its VAT
    // is 22% of it. Each document's lines are written together, one after
    // the other, as saving a document writes them, so that they lie side by
    // side in the file as they do in a shop's own.
    QString script() const
    {
        const ShopSizes& s = sizes_;
        return QStringLiteral(
                   "BEGIN;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {parties})"
                   " INSERT INTO ANAGRAFICA (ALIAS, TIPO, RAGIONE_SOCIALE, COGNOME, NOME, PARTITA_IVA, ISCLIENTE,"
                   " ISFORNITORE) SELECT printf('C%05d', i), i % 2, CASE WHEN i % 2 THEN 'Ditta ' || i || ' s.r.l.'"
                   " ELSE NULL END, CASE WHEN i % 2 THEN NULL ELSE 'Rossi' END, CASE WHEN i % 2 THEN NULL ELSE"
                   " 'Anna ' || i END, printf('%011d', i), -1, -(i % 5 = 0) FROM n;"
                   "WITH RECURSIVE y(a) AS (SELECT {year} - 1 UNION ALL SELECT a + 1 FROM y WHERE a < {year}),"
                   " n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {outgoing})"
                   " INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, IMPONIBILE_IVA,"
                   " IMP_IVA, STATO_PAG, ANA_ID, ALIAS, TIPO_ANAG, RAGIONE_SOCIALE, COGNOME, NOME, PARTITA_IVA)"
                   " SELECT substr('FFFFFFRRNPOB', i % 12 + 1, 1), i, 'A', a,"
                   " printf('%d-%02d-%02d', a, i / 12 % 12 + 1, i % 28 + 1),"
                   " 0, 0, 0,"
                   " substr('SPN', i % 3 + 1, 1), A.ANA_ID, A.ALIAS, A.TIPO, A.RAGIONE_SOCIALE, A.COGNOME, A.NOME,"
                   " A.PARTITA_IVA FROM y, n JOIN ANAGRAFICA A ON A.ANA_ID = i % {parties} + 1 ORDER BY a, i;"
                   "WITH RECURSIVE r(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM r WHERE k < {lines})"
                   " INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, ALIAS, DESCRIZIONE, QUANTITA, PREZZO, SCONTO,"
                   " IMPORTO, IVA, DESCR_IVA, TIPO_IVA) SELECT F.FATT_ID, k, printf('ART%04d', (F.FATT_ID + k) % 500),"
                   " printf('ART%04d', (F.FATT_ID + k) % 500), 'Articolo ' || ((F.FATT_ID + k) % 500) ||"
                   " ' della prova', k % 3 + 1, (F.FATT_ID + k) % 500 + 10, 0,"
                   " (k % 3 + 1) * ((F.FATT_ID + k) % 500 + 10), 22, 'Aliquota 22%', 'I' FROM FATTURE F, r"
                   " ORDER BY F.FATT_ID, k;"
                   // The header adds up its lines.
                   "UPDATE FATTURE SET IMPONIBILE_IVA = (SELECT SUM(IMPORTO) FROM DETT_FATTURE D"
                   " WHERE D.FATT_ID = FATTURE.FATT_ID);"
                   "UPDATE FATTURE SET IMP_IVA = round(IMPONIBILE_IVA * 0.22, 2),"
                   " TOT_FATT = IMPONIBILE_IVA + round(IMPONIBILE_IVA * 0.22, 2);"
                   "WITH RECURSIVE y(a) AS (SELECT {year} - 1 UNION ALL SELECT a + 1 FROM y WHERE a < {year}),"
                   " n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {incoming})"
                   " INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, IMPONIBILE_IVA, IMP_IVA,"
                   " IVA_NON_DETR, TOT_FATT, STATO_PAG, ANA_ID, ALIAS, TIPO_ANAG, RAGIONE_SOCIALE)"
                   " SELECT CASE WHEN i % 10 = 0 THEN 'N' ELSE 'F' END, 'A', 'A/' || i,"
                   " printf('%d-%02d-%02d', a, i / 12 % 12 + 1, i % 28 + 1), a, i % 700 + 50,"
                   " round((i % 700 + 50) * 0.22, 2), CASE WHEN i % 7 = 0 THEN 1.5 ELSE 0 END,"
                   " i % 700 + 50 + round((i % 700 + 50) * 0.22, 2), 'N', A.ANA_ID, A.ALIAS, 1, 'Fornitore ' || i"
                   " FROM y, n JOIN ANAGRAFICA A ON A.ANA_ID = i % {parties} + 1 ORDER BY a, i;"
                   "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG,"
                   " MEZ_PAG, NOTE) SELECT FATT_ID, 'E', date(DATA_FATT, '+' || (30 * k) || ' days'),"
                   " round(TOT_FATT / 2, 2), CASE k WHEN 1 THEN 'Rata' ELSE 'Saldo' END, -(FATT_ID % 3 = 0),"
                   " CASE WHEN FATT_ID % 3 = 0 THEN date(DATA_FATT, '+' || (30 * k) || ' days') END,"
                   " 'Bonifico', 'Nota ' || FATT_ID FROM FATTURE, (SELECT 1 AS k UNION ALL SELECT 2)"
                   " WHERE TIPO IN ('F', 'R') ORDER BY FATT_ID, k;"
                   "INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, MEZ_PAG)"
                   " SELECT FATT_ID, 'U', date(DATA_FATT, '+60 days'), TOT_FATT, 'Saldo', 0, 'Bonifico'"
                   " FROM DOC_ENTRATA ORDER BY FATT_ID;"
                   "COMMIT;")
            .replace(QStringLiteral("{parties}"), QString::number(s.parties))
            .replace(QStringLiteral("{outgoing}"), QString::number(s.outgoing))
            .replace(QStringLiteral("{incoming}"), QString::number(s.incoming))
            .replace(QStringLiteral("{lines}"), QString::number(s.linesPerDocument))
            .replace(QStringLiteral("{year}"), QString::number(ShopYearMeasured));
    }

    ShopSizes sizes_;
    QTemporaryDir dir_;
};

} // namespace bench
