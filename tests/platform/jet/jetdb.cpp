/*
 * Builds the in-memory database that the dialect tests query and turns results into text they can
 * compare. The constructor opens the database and loads the tables and rows below. A dialect text
 * then goes through the translator, and the SQLite text it yields is prepared, stepped and printed
 * cell by cell. An SQLite error while a query is prepared or stepped is recorded as a test failure
 * and the call still returns, so the test goes on.
 */
#include "jetdb.h"

#include <gtest/gtest.h>

namespace {

// Expected values in the tests are worked out from these rows, so adding or changing one can break
// distant cases. SQLite derives a column's affinity from parts of its declared type: YESNO_INT is
// integer, CURRENCY_REAL real and DATETIME_TEXT text. Yes is stored as -1. PRODTOANAG names
// product 11, which PRODOTTI lacks, and product 12 has no owner, so outer joins have unmatched
// rows on either side.
const char* const schema = R"(
CREATE TABLE ANAGRAFICA (ANA_ID INTEGER PRIMARY KEY AUTOINCREMENT, ALIAS VARCHAR(20) COLLATE JETNOCASE,
    CITTA VARCHAR(50) COLLATE JETNOCASE);
INSERT INTO ANAGRAFICA VALUES (1, 'ROSSI', 'città'), (2, 'bianchi', 'Milano');

CREATE TABLE FATTURE (FATT_ID INTEGER PRIMARY KEY AUTOINCREMENT, TIPO VARCHAR(2) COLLATE JETNOCASE,
    CONTO_ID VARCHAR(10) COLLATE JETNOCASE, FATT_NUM INTEGER, DATA_FATT DATETIME_TEXT,
    TOT_FATT CURRENCY_REAL, ANA_ID INTEGER, ALIAS VARCHAR(20) COLLATE JETNOCASE, ELIMINATO YESNO_INT);
INSERT INTO FATTURE VALUES (1, 'F', '001', 1, '2011-03-07', 100, 1, 'ROSSI', 0),
    (2, 'F', '001', 2, '2011-12-25', 250.5, 2, 'bianchi', 0),
    (3, 'N', '001', 1, '2012-01-10', 50, 1, 'ROSSI', 0),
    (4, 'P', '002', 1, '2012-02-01', 10, 2, 'bianchi', -1);

CREATE TABLE DETT_FATTURE (FATT_ID INTEGER, NRIGA SMALLINT, ART_ID VARCHAR(20) COLLATE JETNOCASE,
    DESCRIZIONE VARCHAR(100) COLLATE JETNOCASE, QUANTITA DOUBLE, PREZZO CURRENCY_REAL, IVA SMALLINT,
    IMPORTO CURRENCY_REAL);
INSERT INTO DETT_FATTURE VALUES (1, 1, 'A1', 'Vite', 2, 10, 22, 20), (1, 2, 'A2', 'Dado', 1, 5, 22, 5),
    (2, 1, 'A1', 'Vite', 3, 10, 22, 30), (3, 1, 'A1', 'Vite', 1, 10, 10, 10);

CREATE TABLE RUBRICA (RUBR_ID INTEGER PRIMARY KEY, ANA_ID INTEGER, TIPO_ID INTEGER,
    NUMERO VARCHAR(30) COLLATE JETNOCASE, DESCRIZIONE VARCHAR(50) COLLATE JETNOCASE);
INSERT INTO RUBRICA VALUES (1, 1, 1, '0612345', 'Ufficio'), (2, 1, 2, '333', 'Mario'), (3, 2, 1, '02999', 'Sede');
CREATE TABLE TIPO (TIPO_ID INTEGER PRIMARY KEY, DESCRIZIONE VARCHAR(50) COLLATE JETNOCASE);
INSERT INTO TIPO VALUES (1, 'Telefono'), (2, 'Cellulare'), (3, 'Fax');

CREATE TABLE PRODTOANAG (ANA_ID INTEGER, PROD_ID INTEGER);
INSERT INTO PRODTOANAG VALUES (1, 10), (1, 11);
CREATE TABLE PRODOTTI (PROD_ID INTEGER PRIMARY KEY, DESCRIZIONE VARCHAR(50) COLLATE JETNOCASE);
INSERT INTO PRODOTTI VALUES (10, 'Prodotto X'), (12, 'Prodotto Y');

CREATE TABLE PAGAMENTI (PAG_ID INTEGER PRIMARY KEY AUTOINCREMENT, FATT_ID INTEGER, DATA_SCAD DATETIME_TEXT,
    IMPORTO_SCAD CURRENCY_REAL, PAGATO YESNO_INT, MOV_CASSA VARCHAR(1) COLLATE JETNOCASE);
INSERT INTO PAGAMENTI VALUES (1, 1, '2011-04-30', 60, -1, 'E'), (2, 1, '2011-05-31', 40, 0, 'E'),
    (3, 2, '2012-01-31', 250.5, -1, 'E');

CREATE TABLE LOGHI (LOGO_ID INTEGER PRIMARY KEY, "DEFAULT" YESNO_INT);
INSERT INTO LOGHI VALUES (1, 0), (2, -1);
CREATE TABLE DOCTODOC (DOC_ID1 INTEGER, DOC_ID2 INTEGER);
INSERT INTO DOCTODOC VALUES (1, 3);
CREATE TABLE NOTE (ID INTEGER PRIMARY KEY, TESTO LONGTEXT);
)";

QString cellText(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        // Fifteen digits hide the binary tail of a double, and a whole amount prints without
        // decimals: 60.0 becomes 60.
        return QString::number(sqlite3_column_double(stmt, column), 'g', 15);
    default:
        // The byte count keeps whatever follows an embedded NUL character.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
}

} // namespace

// db_ is borrowed from memory_, so memory_ must be initialised first; the order of declaration in
// the class sees to that.
JetDb::JetDb() : memory_(QStringLiteral(":memory:")), db_(memory_.handle())
{
    exec(schema);
}

JetDb::~JetDb() = default;

void JetDb::exec(const char* sql)
{
    memory_.exec(QString::fromUtf8(sql));
}

QString JetDb::rawRows(const QString& sqliteSql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sqliteSql.toUtf8();
    // No tail pointer is passed, so only the first statement of the text is run and anything after
    // it is ignored.
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << utf8.constData();
        return QStringLiteral("<error>");
    }
    QStringList lines;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            cells.append(cellText(stmt, i));
        lines.append(cells.join(u'|'));
    }
    // The loop ends both at the last row and on an error, and only rc tells them apart. Rows read
    // before the error stay in the result, with the marker after them.
    if (rc != SQLITE_DONE) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << utf8.constData();
        lines.append(QStringLiteral("<error>"));
    }
    sqlite3_finalize(stmt);
    return lines.join(u'\n');
}

QString JetDb::rows(const QString& jetSql, const jet::TranslateOptions& options)
{
    return rawRows(jet::translate(db_, jetSql, options).sql);
}

QStringList JetDb::columnNames(const QString& jetSql)
{
    const QByteArray utf8 = jet::translate(db_, jetSql).sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    QStringList names;
    // Preparing is enough to know the column names, so the statement is never stepped. A failed
    // prepare leaves stmt null, and the early return has nothing to finalize.
    if (sqlite3_prepare_v2(db_, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << utf8.constData();
        return names;
    }
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    sqlite3_finalize(stmt);
    return names;
}
