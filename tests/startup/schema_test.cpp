// The empty-database template "dbstruttura": every table and column the
// program names, with the declared types the data layer reads back; the keys
// and uniqueness rules; the rules by which dependent rows go with their
// owner; and the rows a new database starts with.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/jet/dialect.h"
#include "support/rawsqlite.h"
#include "support/testpaths.h"

namespace {

// Built during static initialisation, before any test body runs. Both fixtures start from this
// path: TemplateDatabase opens the file read-only and NewDatabase copies it first, so tests that
// write do so on the copy and leave the template as it was.
const std::string TemplatePath = (testpaths::resourceFolder() + QStringLiteral("/dbstruttura")).toStdString();

// Rows of a query as text: columns joined by '|', rows by ';', Null as
// "NULL"; "error: " and the message when the query fails.
std::string rowsOf(sqlite3* db, const std::string& sql)
{
    // Failure is told by a non-empty error text and returned as an ordinary string, so an
    // EXPECT_EQ on the result prints the SQL error beside the rows it wanted. No rows gives an
    // empty string. Separators inside values are not escaped, so a value holding '|' or ';' would
    // read like extra columns or rows.
    QString error;
    const QStringList rows = rawsql::rows(db, QString::fromStdString(sql), &error);
    if (!error.isEmpty())
        return "error: " + error.toStdString();
    return rows.join(QLatin1Char(';')).toStdString();
}

// Says whether the statement was accepted and raises no test failure itself, which lets a test
// expect a refusal. Setup statements that must succeed go through NewDatabase::exec, which wraps
// this call in an assertion.
bool run(sqlite3* db, const std::string& sql)
{
    return rawsql::tryExec(db, QString::fromStdString(sql));
}

std::string upper(std::string text)
{
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The column kinds of the old engine and how the template declares them.
enum class Kind { AutoNumber, Long, Integer, Double, Text, YesNo, DateTime, Binary };

// One expected column of the schema. The list of these drives three tests: one compares the table
// and column names, one checks kind and width, and one uses only the table names to build its
// SELECT statements.
struct ExpectedColumn {
    std::string table;
    std::string column;
    Kind kind;
    int width = 0;          // Text: the width, or the least width when atLeast
    // False demands the exact width, true sets a lower limit. FATTURE.TIPO, given as text(..., 1),
    // must be VARCHAR(1), while PAGAMENTI.TIPO_DESCR, given as textAtLeast(..., 50), passes as
    // VARCHAR(50) or wider.
    bool atLeast = false;
};

ExpectedColumn text(std::string table, std::string column, int width)
{
    return {std::move(table), std::move(column), Kind::Text, width, false};
}

ExpectedColumn textAtLeast(std::string table, std::string column, int width)
{
    return {std::move(table), std::move(column), Kind::Text, width, true};
}

// For every kind but Text. The width is fixed at 0 with an exact match, so a Text column made here
// would be checked against VARCHAR(0); text columns have to come from text() or textAtLeast().
ExpectedColumn of(std::string table, std::string column, Kind kind)
{
    return {std::move(table), std::move(column), kind, 0, false};
}

// The copy of a party that documents keep, once per prefix.
void addPartySnapshot(std::vector<ExpectedColumn>& columns, const std::string& table, const std::string& prefix)
{
    // The prefix is put before each name, so "V_" gives V_ANA_ID and V_ALIAS and an empty prefix
    // gives the bare names. FATTURE also has D_ columns of its own, such as D_CAUSALE, which are
    // listed with the table and not here.
    columns.push_back(of(table, prefix + "ANA_ID", Kind::Long));
    columns.push_back(text(table, prefix + "ALIAS", 50));
    columns.push_back(of(table, prefix + "TIPO_ANAG", Kind::Integer));
    columns.push_back(text(table, prefix + "RAGIONE_SOCIALE", 150));
    columns.push_back(text(table, prefix + "COGNOME", 50));
    columns.push_back(text(table, prefix + "NOME", 50));
    columns.push_back(of(table, prefix + "REC_ID", Kind::Long));
    columns.push_back(text(table, prefix + "UFFICIO", 150));
    columns.push_back(text(table, prefix + "INDIRIZZO", 50));
    columns.push_back(text(table, prefix + "NCIVICO", 10));
    columns.push_back(text(table, prefix + "CAP", 10));
    columns.push_back(text(table, prefix + "CITTA", 30));
    columns.push_back(text(table, prefix + "PROVINCIA", 2));
    columns.push_back(text(table, prefix + "REGIONE", 2));
    columns.push_back(text(table, prefix + "PAESE", 3));
    columns.push_back(textAtLeast(table, prefix + "DESCR_PAESE", 50));
    columns.push_back(text(table, prefix + "PARTITA_IVA", 11));
    columns.push_back(text(table, prefix + "CODICE_FISCALE", 16));
}

// Builds the whole list anew at each call. It must match the template in both directions: a column
// added to or dropped from only one of them fails HoldsExactlyTheProgramsTablesAndColumns, where
// names are compared with their case, as in "Narb".
std::vector<ExpectedColumn> expectedColumns()
{
    using K = Kind;
    std::vector<ExpectedColumn> c = {
        of("FATTURE", "FATT_ID", K::AutoNumber), text("FATTURE", "TIPO", 1),
        of("FATTURE", "FATT_NUM", K::Long), text("FATTURE", "CONTO_ID", 10),
        of("FATTURE", "ANNO", K::Integer), of("FATTURE", "DATA_FATT", K::DateTime),
        text("FATTURE", "LUOGO_EMISS", 50), of("FATTURE", "SOSPESA", K::YesNo),
        of("FATTURE", "BLOCCATA", K::YesNo), of("FATTURE", "ELIMINATO", K::YesNo),
        text("FATTURE", "RIFERIMENTO", 150), of("FATTURE", "MODPAG_ID", K::Long),
        text("FATTURE", "DESCR_PAG", 255), of("FATTURE", "CONSEGNA_ID", K::Long),
        text("FATTURE", "DESCR_CONSEGNA", 255), text("FATTURE", "SOCIETA", 255),
        of("FATTURE", "LOGO_ID", K::Long), text("FATTURE", "LOGO_TESTO", 255),
        text("FATTURE", "PIE_DI_PAGINA1", 255), text("FATTURE", "PIE_DI_PAGINA2", 255),
        text("FATTURE", "PIE_DI_PAGINA3", 255), of("FATTURE", "TOT_FATT", K::Double),
        of("FATTURE", "IMPONIBILE_IVA", K::Double), of("FATTURE", "IMP_IVA", K::Double),
        text("FATTURE", "STATO_PAG", 1), text("FATTURE", "D_CAUSALE", 150),
        textAtLeast("FATTURE", "D_MEZZO", 11), text("FATTURE", "D_ASPETTO", 50),
        textAtLeast("FATTURE", "D_COLLI", 4), textAtLeast("FATTURE", "D_PESO", 4),
        textAtLeast("FATTURE", "D_PORTO", 9), of("FATTURE", "D_DATA_TRASPORTO", K::DateTime),
        of("FATTURE", "D_DATA_RITIRO", K::DateTime), text("FATTURE", "D_ANNOTAZIONI", 255),

        of("DETT_FATTURE", "FATT_ID", K::Long), of("DETT_FATTURE", "NRIGA", K::Integer),
        text("DETT_FATTURE", "ART_ID", 30), text("DETT_FATTURE", "ALIAS", 30),
        text("DETT_FATTURE", "DESCRIZIONE", 255), of("DETT_FATTURE", "QUANTITA", K::Double),
        of("DETT_FATTURE", "PREZZO", K::Double), of("DETT_FATTURE", "SCONTO", K::Double),
        of("DETT_FATTURE", "IMPORTO", K::Double), of("DETT_FATTURE", "IVA", K::Double),
        text("DETT_FATTURE", "DESCR_IVA", 150), text("DETT_FATTURE", "TIPO_IVA", 1),

        of("DOC_ENTRATA", "FATT_ID", K::AutoNumber), text("DOC_ENTRATA", "TIPO", 1),
        text("DOC_ENTRATA", "CONTO_ID", 10), text("DOC_ENTRATA", "FATT_NUM", 50),
        of("DOC_ENTRATA", "DATA_FATT", K::DateTime), of("DOC_ENTRATA", "ANNO", K::Integer),
        of("DOC_ENTRATA", "SOSPESA", K::YesNo), of("DOC_ENTRATA", "BLOCCATA", K::YesNo),
        of("DOC_ENTRATA", "IMPONIBILE_IVA", K::Double), of("DOC_ENTRATA", "IMP_IVA", K::Double),
        of("DOC_ENTRATA", "IMP_NON_DETR", K::Double), of("DOC_ENTRATA", "IVA_NON_DETR", K::Double),
        of("DOC_ENTRATA", "NON_IMPONIBILE", K::Double), of("DOC_ENTRATA", "ESENTE", K::Double),
        of("DOC_ENTRATA", "ALTRO_NON_IMP", K::Double), of("DOC_ENTRATA", "TOT_FATT", K::Double),
        of("DOC_ENTRATA", "MODPAG_ID", K::Long), text("DOC_ENTRATA", "DESCR_PAG", 255),
        text("DOC_ENTRATA", "NOTE", 255), text("DOC_ENTRATA", "STATO_PAG", 1),

        of("PAGAMENTI", "PAG_ID", K::AutoNumber), of("PAGAMENTI", "FATT_ID", K::Long),
        text("PAGAMENTI", "MOV_CASSA", 1), of("PAGAMENTI", "DATA_SCAD", K::DateTime),
        of("PAGAMENTI", "IMPORTO_SCAD", K::Double), textAtLeast("PAGAMENTI", "TIPO_DESCR", 50),
        of("PAGAMENTI", "PAGATO", K::YesNo), of("PAGAMENTI", "DATA_PAG", K::DateTime),
        textAtLeast("PAGAMENTI", "MEZ_PAG", 50), text("PAGAMENTI", "CONTO_BANCARIO", 50),
        text("PAGAMENTI", "NOTE", 255), of("PAGAMENTI", "BLOCCATO", K::YesNo),
        of("PAGAMENTI", "NC_ID", K::Long),

        of("ANAGRAFICA", "ANA_ID", K::AutoNumber), text("ANAGRAFICA", "ALIAS", 50),
        of("ANAGRAFICA", "TIPO", K::Integer), text("ANAGRAFICA", "RAGIONE_SOCIALE", 150),
        text("ANAGRAFICA", "COGNOME", 50), text("ANAGRAFICA", "NOME", 50),
        text("ANAGRAFICA", "PARTITA_IVA", 11), text("ANAGRAFICA", "CODICE_FISCALE", 16),
        of("ANAGRAFICA", "ISCLIENTE", K::YesNo), of("ANAGRAFICA", "ISFORNITORE", K::YesNo),
        of("ANAGRAFICA", "ISVETTORE", K::YesNo), of("ANAGRAFICA", "ISPERSONALE", K::YesNo),
        of("ANAGRAFICA", "ISALTRO", K::YesNo), of("ANAGRAFICA", "MODPAG_ID", K::Long),
        of("ANAGRAFICA", "SCONTO", K::Double),

        of("RECAPITI", "REC_ID", K::AutoNumber), of("RECAPITI", "ANA_ID", K::Long),
        text("RECAPITI", "UFFICIO", 150), text("RECAPITI", "INDIRIZZO", 50),
        text("RECAPITI", "NCIVICO", 10), text("RECAPITI", "CAP", 10),
        text("RECAPITI", "CITTA", 30), text("RECAPITI", "PROVINCIA", 2),
        text("RECAPITI", "REGIONE", 2), text("RECAPITI", "PAESE", 3),

        of("R_REC_TIPO", "REC_ID", K::Long), of("R_REC_TIPO", "TIPO_ID", K::Long),

        of("RUBRICA", "RUBR_ID", K::AutoNumber), of("RUBRICA", "ANA_ID", K::Long),
        of("RUBRICA", "REC_ID", K::Long), of("RUBRICA", "TIPO_ID", K::Long),
        text("RUBRICA", "NUMERO", 25), text("RUBRICA", "DESCRIZIONE", 100),

        of("TIPO", "TIPO_ID", K::AutoNumber), textAtLeast("TIPO", "DESCRIZIONE", 50),
        textAtLeast("TIPO", "TABELLA", 9), of("TIPO", "MODIFICABILE", K::YesNo),

        of("PRODOTTI", "PROD_ID", K::AutoNumber), textAtLeast("PRODOTTI", "DESCRIZIONE", 50),
        of("PRODTOANAG", "ANA_ID", K::Long), of("PRODTOANAG", "PROD_ID", K::Long),

        text("ARTICOLI", "ART_ID", 30), of("ARTICOLI", "TIPOLOGIA", K::Integer),
        text("ARTICOLI", "CATEGORIA", 1), text("ARTICOLI", "DESCRIZIONE", 255),
        of("ARTICOLI", "PREZZO", K::Double), of("ARTICOLI", "IVA", K::Double),
        text("ARTICOLI", "ALIAS", 30),

        of("ALIQUOTE_IVA", "IVA_ID", K::AutoNumber), of("ALIQUOTE_IVA", "IVA", K::Double),
        text("ALIQUOTE_IVA", "DESCRIZIONE", 150), text("ALIQUOTE_IVA", "TIPO_IVA", 1),
        of("MOD_PAGAMENTO", "MODPAG_ID", K::AutoNumber), text("MOD_PAGAMENTO", "DESCRIZIONE", 255),
        of("MEZZI_PAGAMENTO", "MEZ_ID", K::AutoNumber), textAtLeast("MEZZI_PAGAMENTO", "DESCRIZIONE", 50),
        of("CONSEGNE", "CONSEGNA_ID", K::AutoNumber), text("CONSEGNE", "DESCRIZIONE", 255),

        text("CONTI_FATTURAZIONE", "CONTO_ID", 10), of("CONTI_FATTURAZIONE", "ANNO", K::Integer),
        text("CONTI_FATTURAZIONE", "DESCRIZIONE", 50), text("CONTI_FATTURAZIONE", "CHAR_SEPARAZIONE", 5),
        of("CONTI_FATTURAZIONE", "PRE_FATT_NUM", K::YesNo), of("CONTI_FATTURAZIONE", "VISIBILE", K::YesNo),

        of("NUMERAZIONE", "ANNO", K::Integer), text("NUMERAZIONE", "CONTO_ID", 10),
        of("NUMERAZIONE", "F", K::Long), of("NUMERAZIONE", "R", K::Long), of("NUMERAZIONE", "N", K::Long),
        of("NUMERAZIONE", "B", K::Long), of("NUMERAZIONE", "O", K::Long), of("NUMERAZIONE", "P", K::Long),

        text("IMPOSTAZIONI", "PAESE", 50), text("IMPOSTAZIONI", "REGIONE", 50),
        text("IMPOSTAZIONI", "PROVINCIA", 50), text("IMPOSTAZIONI", "COMUNE", 50),
        text("IMPOSTAZIONI", "IVA", 150), of("IMPOSTAZIONI", "SCONTO_CLIENTE", K::YesNo),
        of("IMPOSTAZIONI", "MODPAG_CLIENTE", K::YesNo), of("IMPOSTAZIONI", "NO_LOGIN", K::YesNo),
        of("IMPOSTAZIONI", "STM_TESTO_LOGO", K::YesNo), of("IMPOSTAZIONI", "CTR_PIVA", K::YesNo),
        of("IMPOSTAZIONI", "CTR_COD_FISC", K::YesNo), of("IMPOSTAZIONI", "VIS_SCADENZARIO", K::YesNo),
        text("IMPOSTAZIONI", "PERIODO_SCADENZARIO", 50), of("IMPOSTAZIONI", "TROVA_DATI_COMUNE", K::YesNo),
        of("IMPOSTAZIONI", "APRI_GEST_COMUNI", K::YesNo), text("IMPOSTAZIONI", "STM_COMUNE", 50),
        of("IMPOSTAZIONI", "SALVA_IMPO_FORM", K::YesNo), of("IMPOSTAZIONI", "CREA_BCK_AUTO", K::YesNo),
        of("IMPOSTAZIONI", "UNO_AL_GIORNO", K::YesNo), of("IMPOSTAZIONI", "APERTURA", K::YesNo),
        of("IMPOSTAZIONI", "PULIZIABCK", K::YesNo), of("IMPOSTAZIONI", "NBCK", K::Long),
        textAtLeast("IMPOSTAZIONI", "DIR_FILE_ALLEGATI", 255),

        // The password column holds a salted hash string, never the password.
        of("UTENTI", "UTE_ID", K::AutoNumber), text("UTENTI", "LOGIN", 10),
        textAtLeast("UTENTI", "PASSWORD", 128), of("UTENTI", "LIVELLO", K::Integer),

        text("INTESTAZIONE", "SOCIETA", 255), of("INTESTAZIONE", "LOGO_ID", K::Long),
        text("INTESTAZIONE", "LOGO_TESTO", 255), text("INTESTAZIONE", "PIE_DI_PAGINA1", 255),
        text("INTESTAZIONE", "PIE_DI_PAGINA2", 255), text("INTESTAZIONE", "PIE_DI_PAGINA3", 255),

        of("LOGHI", "LOGO_ID", K::AutoNumber), of("LOGHI", "LOGO", K::Binary),
        of("LOGHI", "DEFAULT", K::YesNo),

        text("PAESE", "ID_PAESE", 3), textAtLeast("PAESE", "NOME", 50),
        text("REGIONE", "ID_PAESE", 3), text("REGIONE", "ID_REGIONE", 2), textAtLeast("REGIONE", "NOME", 50),
        text("PROVINCIA", "ID_PAESE", 3), text("PROVINCIA", "ID_REGIONE", 2),
        text("PROVINCIA", "ID_PROVINCIA", 2), textAtLeast("PROVINCIA", "NOME", 50),
        text("COMUNE", "ID_PAESE", 3), text("COMUNE", "ID_REGIONE", 2), text("COMUNE", "ID_PROVINCIA", 2),
        text("COMUNE", "NOME", 50), text("COMUNE", "CAP", 10),
        of("COMUNE", "CAPITALE", K::YesNo), of("COMUNE", "CITTASTATO", K::YesNo),
        of("COMUNE", "CAPOLUOGOREGIONE", K::YesNo), of("COMUNE", "CAPOLUOGOPROVINCIA", K::YesNo),

        textAtLeast("Narb", "Narb", 6), textAtLeast("Narb", "ORIGINE", 255), of("Narb", "DATA_COPIA", K::DateTime),
    };
    // FATTURE holds three party copies side by side, told apart by prefix, and DOC_ENTRATA holds
    // one without a prefix. That is why ANA_ID, ALIAS and the other party columns are absent from
    // the entries of these two tables above.
    addPartySnapshot(c, "FATTURE", "");
    addPartySnapshot(c, "FATTURE", "D_");
    addPartySnapshot(c, "FATTURE", "V_");
    addPartySnapshot(c, "DOC_ENTRATA", "");
    const char* const linkSides[] = {"1", "2"};
    for (const char* side : linkSides) {
        // A std::string is needed here, since two C strings cannot be joined with +. Each pass
        // adds the same six columns for one end of a link, so "1" gives DOC_ID1 to DOC_ELIM1 and
        // "2" gives DOC_ID2 to DOC_ELIM2.
        const std::string s = side;
        c.push_back(of("DOCTODOC", "DOC_ID" + s, K::Long));
        c.push_back(text("DOCTODOC", "DOC_TIPO" + s, 1));
        c.push_back(of("DOCTODOC", "DOC_NUM" + s, K::Long));
        c.push_back(text("DOCTODOC", "DOC_CONTO" + s, 10));
        c.push_back(of("DOCTODOC", "DOC_DATA" + s, K::DateTime));
        c.push_back(of("DOCTODOC", "DOC_ELIM" + s, K::YesNo));
    }
    return c;
}

class TemplateDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Opened once for the whole suite and shared by its tests through the static members,
        // which works because none of them writes. Without the create flag SQLite does not make an
        // empty database when the file is not there, so a wrong path shows as a failed open.
        file = std::make_unique<rawsql::Database>(QString::fromStdString(TemplatePath), SQLITE_OPEN_READONLY);
        db = file->handle();
    }
    static void TearDownTestSuite()
    {
        // db is only borrowed from file, so it is cleared together with its owner and cannot be
        // left pointing at a closed connection.
        file.reset();
        db = nullptr;
    }
    void SetUp() override
    {
        // Asserted here and not in SetUpTestSuite because a fatal failure in SetUp makes
        // GoogleTest skip the test body. No test of the suite therefore runs with a null handle,
        // and each one reports the path that was tried.
        ASSERT_NE(db, nullptr) << "the template " << TemplatePath << " is missing";
    }

    static inline std::unique_ptr<rawsql::Database> file;
    static inline sqlite3* db = nullptr;
};

TEST_F(TemplateDatabase, HoldsExactlyTheProgramsTablesAndColumns)
{
    // Sets inside a map make the comparison independent of the order of tables and columns, and
    // fold a name listed twice into one.
    std::map<std::string, std::set<std::string>> expected;
    for (const ExpectedColumn& column : expectedColumns())
        expected[column.table].insert(column.column);

    std::map<std::string, std::set<std::string>> actual;
    // The NOT LIKE leaves out SQLite's internal tables. There is at least sqlite_sequence, which
    // SQLite creates by itself as soon as a table uses AUTOINCREMENT, and it would otherwise count
    // as an unexpected table.
    const std::string tables = rowsOf(db,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    std::set<std::string> upperNames;
    size_t start = 0;
    // Cuts the joined names at each ';'. In "ALIQUOTE_IVA;ANAGRAFICA" the first separator is at
    // 12, so the first name is substr(0, 12) and start becomes 13. No further ';' is found, end
    // becomes the size 23, the second name is taken, and start = 24 ends the loop. An empty list
    // never enters it.
    while (start < tables.size()) {
        size_t end = tables.find(';', start);
        if (end == std::string::npos)
            end = tables.size();
        const std::string table = tables.substr(start, end - start);
        start = end + 1;
        // insert().second is false when the upper-case form is already in the set, so "Narb" and
        // "NARB" would collide. The original spelling goes into the actual map, because the final
        // comparison is case-sensitive.
        EXPECT_TRUE(upperNames.insert(upper(table)).second) << "two tables differ only by case: " << table;
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("PRAGMA table_info(\"" + table + "\")").c_str(), -1, &statement, nullptr),
                  SQLITE_OK);
        std::set<std::string> upperColumns;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Result column 1 of table_info is the column name; 0 is its position. SQLite owns the
            // returned text and may reuse it at the next step, so it is copied into a std::string
            // at once.
            const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            actual[table].insert(column);
            EXPECT_TRUE(upperColumns.insert(upper(column)).second)
                << table << " has two columns that differ only by case: " << column;
        }
        // The statement has to be finalised before the next table reuses the variable, and because
        // a connection with open statements cannot be fully closed.
        sqlite3_finalize(statement);
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(TemplateDatabase, DeclaresEachColumnWithItsOldType)
{
    for (const ExpectedColumn& expected : expectedColumns()) {
        // Adds TABLE.COLUMN to every failure message of this pass; without it a failed type
        // comparison would not say which column it came from.
        SCOPED_TRACE(expected.table + "." + expected.column);
        const char* declared = nullptr;
        const char* collation = nullptr;
        int notNull = 0, primaryKey = 0, autoIncrement = 0;
        // Returns an error for a table or column that does not exist, and the ASSERT then ends the
        // whole test, not just this pass. The type and collation strings belong to SQLite, so they
        // are copied below before the next call. The type pointer is null for a column declared
        // without a type, which becomes an empty string.
        ASSERT_EQ(sqlite3_table_column_metadata(db, "main", expected.table.c_str(), expected.column.c_str(),
                                                &declared, &collation, &notNull, &primaryKey, &autoIncrement),
                  SQLITE_OK);
        const std::string type = declared ? declared : "";
        const std::string collationName = collation ? collation : "";
        // The declared name is compared in full because SQLite's storage rules do not keep the
        // kinds apart: INTEGER, SMALLINT and YESNO_INT all contain "INT" and get integer affinity.
        // Only the name tells a reader of the data that a 0 is a number or a No. DATETIME_TEXT
        // contains "TEXT", so dates are stored as text.
        switch (expected.kind) {
        case Kind::AutoNumber:
            EXPECT_EQ(type, "INTEGER");
            // Only a column declared exactly INTEGER PRIMARY KEY becomes SQLite's row id and is
            // numbered by itself. AUTOINCREMENT adds that the number of a deleted row is not given
            // out again.
            EXPECT_TRUE(primaryKey && autoIncrement);
            break;
        case Kind::Long:
            EXPECT_EQ(type, "INTEGER");
            break;
        case Kind::Integer:
            EXPECT_EQ(type, "SMALLINT");
            break;
        case Kind::Double:
            EXPECT_EQ(type, "DOUBLE");
            break;
        case Kind::DateTime:
            EXPECT_EQ(type, "DATETIME_TEXT");
            break;
        case Kind::Binary:
            EXPECT_EQ(type, "BLOB");
            break;
        case Kind::YesNo:
            EXPECT_EQ(type, "YESNO_INT");
            // A Yes/No column has just two states, so Null must be refused.
            // NewDocumentIsLiveNotSuspendedAndNotLocked shows the effect with an explicit NULL for
            // ELIMINATO.
            EXPECT_TRUE(notNull);
            break;
        case Kind::Text: {
            // A text column declared without a collation would report BINARY here and compare
            // case-sensitively. The effect of JETNOCASE on keys is tried out in UniquenessRules.
            EXPECT_EQ(collationName, "JETNOCASE");
            int width = 0;
            // sscanf returns 1 only when a number follows "VARCHAR(", so "VARCHAR(50)" sets width
            // to 50 while "TEXT" returns 0. The ASSERT then stops before a width still at 0 is
            // compared.
            ASSERT_EQ(std::sscanf(type.c_str(), "VARCHAR(%d)", &width), 1) << type;
            if (expected.atLeast)
                EXPECT_GE(width, expected.width);
            else
                EXPECT_EQ(width, expected.width);
            break;
        }
        }
    }
}

TEST_F(TemplateDatabase, KeysAreThoseOfTheTables)
{
    // Columns of each table's primary key in order; empty: no key column.
    const std::map<std::string, std::string> keys = {
        {"FATTURE", "FATT_ID"}, {"DETT_FATTURE", "FATT_ID,NRIGA"}, {"DOC_ENTRATA", "FATT_ID"},
        {"DOCTODOC", ""}, {"PAGAMENTI", "PAG_ID"}, {"ANAGRAFICA", "ANA_ID"}, {"RECAPITI", "REC_ID"},
        {"R_REC_TIPO", ""}, {"RUBRICA", "RUBR_ID"}, {"TIPO", "TIPO_ID"}, {"PRODOTTI", "PROD_ID"},
        {"PRODTOANAG", ""}, {"ARTICOLI", "ART_ID,TIPOLOGIA"}, {"ALIQUOTE_IVA", "IVA_ID"},
        {"MOD_PAGAMENTO", "MODPAG_ID"}, {"MEZZI_PAGAMENTO", "MEZ_ID"}, {"CONSEGNE", "CONSEGNA_ID"},
        {"CONTI_FATTURAZIONE", "CONTO_ID,ANNO"}, {"NUMERAZIONE", "ANNO,CONTO_ID"}, {"IMPOSTAZIONI", ""},
        {"UTENTI", "UTE_ID"}, {"INTESTAZIONE", ""}, {"LOGHI", "LOGO_ID"}, {"PAESE", "ID_PAESE"},
        {"REGIONE", "ID_PAESE,ID_REGIONE"}, {"PROVINCIA", "ID_PAESE,ID_REGIONE,ID_PROVINCIA"},
        {"COMUNE", ""}, {"Narb", ""},
    };
    for (const auto& [table, key] : keys) {
        // pk is 0 for a column outside the key and otherwise its place in the key, counted from 1,
        // so the sort gives key order and not table order. That separates CONTI_FATTURAZIONE
        // (CONTO_ID, ANNO) from NUMERAZIONE (ANNO, CONTO_ID). group_concat over no rows is Null,
        // which rowsOf writes as "NULL", hence the substitution for an empty key.
        EXPECT_EQ(rowsOf(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('" + table +
                                 "') WHERE pk > 0 ORDER BY pk)"),
                  key.empty() ? "NULL" : key)
            << table;
    }
}

// The program reads every table through its SQL dialect; the marker probe of
// the validity check is the first statement any database meets.
TEST_F(TemplateDatabase, EveryTableReadsThroughTheProgramsDialect)
{
    // Two statements are given by hand: the marker probe, and a query naming the column DEFAULT,
    // which is an SQL keyword and has to be written in brackets to be read as a name.
    std::vector<std::string> texts = {"SELECT Narb FROM Narb", "SELECT LOGO_ID, [DEFAULT] FROM LOGHI"};
    for (const ExpectedColumn& column : expectedColumns()) {
        // The list has one entry per column, so the same SELECT comes up many times. The search
        // keeps the first and yields one statement per table.
        const std::string text = "SELECT * FROM " + column.table;
        if (std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        try {
            // Translation reports trouble by throwing. It is caught inside the loop and recorded
            // as a non-fatal failure, so one bad statement does not hide the results of those
            // after it.
            const jet::Statement statement = jet::translate(db, QString::fromStdString(text));
            // rfind with position 0 can match only at the very start, so this asks whether the
            // result begins with "error:". A stored value holding that text further along does not
            // count as a failure.
            EXPECT_EQ(rowsOf(db, statement.sql.toStdString()).rfind("error:", 0), std::string::npos)
                << statement.sql.toStdString();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_F(TemplateDatabase, IsOneSelfContainedFileInRollbackJournalMode)
{
    // Write-ahead logging is a setting kept in the database file, and it works with extra files
    // beside it. "delete" means the plain rollback journal, so the template is complete as one
    // file, which NewDatabase relies on when it copies only that.
    EXPECT_EQ(rowsOf(db, "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check"), "ok");
}

TEST_F(TemplateDatabase, HoldsTheInitialRows)
{
    struct Case {
        const char* query;
        const char* rows;
    };
    // Filters decide how strict a case is. The PAGAMENTI kinds are listed without one, so an extra
    // row fails, while the RUBRICA case looks for two names and lets others exist. Rates print as
    // "4.0" because the column stores floating-point values. COMUNE has no primary key, so its
    // count of 1 also shows that the town was not entered twice.
    const Case cases[] = {
        {"SELECT Narb FROM Narb", "Narb"},
        {"SELECT TIPO_ID, DESCRIZIONE, MODIFICABILE FROM TIPO WHERE TABELLA = 'RECAPITI' AND TIPO_ID IN (2, 3, 4) "
         "ORDER BY TIPO_ID",
         "2|Per fatturazione|0;3|Per destinazione|0;4|Per intestaz vettore|0"},
        {"SELECT DESCRIZIONE, MODIFICABILE FROM TIPO WHERE TABELLA = 'RUBRICA' AND DESCRIZIONE IN ('E-Mail', 'Web') "
         "ORDER BY DESCRIZIONE",
         "E-Mail|0;Web|0"},
        {"SELECT DESCRIZIONE, MODIFICABILE FROM TIPO WHERE TABELLA = 'PAGAMENTI' ORDER BY DESCRIZIONE",
         "Acconto|0;Interesse|0;Mora|0;Rata|0;Rimborso|0;Saldo|0"},
        {"SELECT count(*) FROM TIPO WHERE MODIFICABILE <> 0", "0"},
        {"SELECT ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS FROM ARTICOLI",
         "100|1|M|Articolo generico|NULL|NULL|NULL"},
        {"SELECT IVA_ID, IVA, DESCRIZIONE FROM ALIQUOTE_IVA ORDER BY IVA_ID",
         "1|1001.0|Esente;2|4.0|4%;3|10.0|10%;4|22.0|22%;5|5.0|5%"},
        {"SELECT MODPAG_ID, DESCRIZIONE FROM MOD_PAGAMENTO ORDER BY MODPAG_ID",
         "1|ND;2|A VISTA FATTURA;3|RIMESSA DIRETTA;4|A 30 GG DATA FATTURA;5|2 RATE 30/60 GG DATA FATTURA;"
         "6|3 RATE 30/60/90 GG DATA FATTURA;7|4 RATE 30/60/90/120 GG DATA FATTURA"},
        {"SELECT MEZ_ID, DESCRIZIONE FROM MEZZI_PAGAMENTO ORDER BY MEZ_ID",
         "1|ND;2|CONTANTI;3|ASSEGNO;4|BONIFICO;5|CARTA DI CREDITO;6|BANCOMAT"},
        // The default place of the settings record, found as the settings
        // window finds it: by its three codes and its name.
        {"SELECT count(*) FROM PAESE WHERE ID_PAESE = 'I'", "1"},
        {"SELECT count(*) FROM REGIONE WHERE ID_PAESE = 'I' AND ID_REGIONE = 'LA'", "1"},
        {"SELECT count(*) FROM PROVINCIA WHERE ID_PAESE = 'I' AND ID_REGIONE = 'LA' AND ID_PROVINCIA = 'RM'", "1"},
        {"SELECT count(*) FROM COMUNE WHERE ID_PAESE = 'I' AND ID_REGIONE = 'LA' AND ID_PROVINCIA = 'RM' "
         "AND NOME = 'ROMA'",
         "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(db, c.query), c.rows) << c.query;

    // The tables left out of this list are those with initial rows, checked above or, for the
    // marker, by its own case. CONTI_FATTURAZIONE and NUMERAZIONE must start empty, since the
    // start procedure creates the first account and its counters. A table that cannot be read
    // fails too, as its "error: " text is not "0".
    const char* const emptyTables[] = {
        "FATTURE", "DETT_FATTURE", "DOC_ENTRATA", "DOCTODOC", "PAGAMENTI", "ANAGRAFICA", "RECAPITI",
        "R_REC_TIPO", "RUBRICA", "PRODOTTI", "PRODTOANAG", "CONSEGNE", "CONTI_FATTURAZIONE",
        "NUMERAZIONE", "IMPOSTAZIONI", "UTENTI", "INTESTAZIONE", "LOGHI",
    };
    for (const char* table : emptyTables)
        EXPECT_EQ(rowsOf(db, std::string("SELECT count(*) FROM ") + table), "0") << table;
}

// A new database made from the template, in a folder of its own.
class NewDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const std::string path = folder.filePath("nuovo.mdb").toStdString();
        // GoogleTest makes a new fixture object for each test, so every test gets its own folder
        // and a fresh copy, and no rows pass from one test to another. copy_file throws when the
        // template cannot be read, which is reported as a failure of that test.
        std::filesystem::copy_file(TemplatePath, path);
        file = std::make_unique<rawsql::Database>(QString::fromStdString(path), SQLITE_OPEN_READWRITE);
        db = file->handle();
        ASSERT_NE(db, nullptr);
    }

    // The ASSERT returns from this helper only, so after a failed statement the calling test goes
    // on with its next line. The macro also needs a function returning void, which is why no
    // result is handed back.
    void exec(const std::string& sql) { ASSERT_TRUE(run(db, sql)) << sql << ": " << sqlite3_errmsg(db); }
    std::string rows(const std::string& sql) { return rowsOf(db, sql); }

    // Declared before file on purpose of destruction order: members are destroyed in reverse, so
    // the database is released before the temporary folder is removed. On Windows an open file
    // could not be deleted.
    QTemporaryDir folder;
    std::unique_ptr<rawsql::Database> file;
    sqlite3* db = nullptr;
};

TEST_F(NewDatabase, NewDocumentIsLiveNotSuspendedAndNotLocked)
{
    // The three flags are left out so that the column defaults supply them. A default does not
    // replace a NULL that is written explicitly, so the last statement of the test meets the NOT
    // NULL rule instead.
    exec("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT) VALUES ('F', 1, '001', 2007, '2007-03-01')");
    EXPECT_EQ(rows("SELECT ELIMINATO, SOSPESA, BLOCCATA FROM FATTURE"), "0|0|0");
    EXPECT_FALSE(run(db, "INSERT INTO FATTURE (TIPO, ELIMINATO) VALUES ('F', NULL)"));
}

TEST_F(NewDatabase, TrashedDocumentMayKeepTheNumberOfALiveOne)
{
    // -1 is the old engine's Yes. Both rows have the same type, number, account and year and
    // differ only in ELIMINATO, so a unique rule on the number that ignored this flag would refuse
    // the second insert.
    exec("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, ELIMINATO) VALUES ('F', 5, '001', 2007, -1)");
    exec("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, ELIMINATO) VALUES ('F', 5, '001', 2007, 0)");
    EXPECT_EQ(rows("SELECT count(*) FROM FATTURE WHERE FATT_NUM = 5"), "2");
}

TEST_F(NewDatabase, UniquenessRules)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        bool secondAccepted;
    };
    // Where the first statement is "SELECT 1", the template already holds the row to collide with:
    // article 100 of kind 1, and country 'I'. The accented pair needs a collation that folds à and
    // À, which SQLite's built-in NOCASE does not, as it folds only the ASCII letters. For articles
    // the key is code and kind together, so A1 may exist with kinds 0 and 2.
    const Case cases[] = {
        {"user names differ only by case", "INSERT INTO UTENTI (LOGIN, LIVELLO) VALUES ('Mario', 3)",
         "INSERT INTO UTENTI (LOGIN, LIVELLO) VALUES ('MARIO', 1)", false},
        {"party codes differ only by case", "INSERT INTO ANAGRAFICA (ALIAS) VALUES ('c001')",
         "INSERT INTO ANAGRAFICA (ALIAS) VALUES ('C001')", false},
        {"party codes differ only by the case of an accented letter",
         "INSERT INTO ANAGRAFICA (ALIAS) VALUES ('città')", "INSERT INTO ANAGRAFICA (ALIAS) VALUES ('CITTÀ')", false},
        {"article beside a free description with the same code",
         "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA) VALUES ('A1', 0)",
         "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA) VALUES ('A1', 2)", true},
        {"a second generic article", "SELECT 1", "INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA) VALUES ('100', 1)",
         false},
        {"two lines with one number", "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA) VALUES (1, 1)",
         "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA) VALUES (1, 1)", false},
        {"an account twice in one year",
         "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2007)",
         "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2007)", false},
        {"an account in another year", "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2007)",
         "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2008)", true},
        {"counters twice for one account and year",
         "INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2007, '001')",
         "INSERT INTO NUMERAZIONE (ANNO, CONTO_ID) VALUES (2007, '001')", false},
        {"a country code in another case", "SELECT 1", "INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('i', 'X')",
         false},
        {"a region code of another country", "INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('F', 'FRANCIA')",
         "INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('F', 'LA', 'X')", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is undone before the next, since several insert the same rows, such as account
        // 001 of 2007. A refused insert cancels only itself and leaves the savepoint usable.
        // ROLLBACK TO undoes the changes but keeps the savepoint open, so RELEASE must follow or
        // the next case would nest inside this one.
        exec("SAVEPOINT caso");
        exec(c.first);
        EXPECT_EQ(run(db, c.second), c.secondAccepted);
        exec("ROLLBACK TO caso");
        exec("RELEASE caso");
    }
}

TEST_F(NewDatabase, CountersWrittenAsQuotedTextAreNumbers)
{
    // The start procedure writes the first counters as the text "01".
    exec("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) "
         "VALUES (2007, '001', '01', '01', '01', '01', '01', '01')");
    // The integer affinity of the column turns the text '01' into the number 1 when it is stored,
    // so typeof reports integer and F + 1 is 2. A text column would have kept '01', with its
    // leading zero.
    EXPECT_EQ(rows("SELECT typeof(F), F + 1 FROM NUMERAZIONE"), "integer|2");
}

TEST_F(NewDatabase, DeletingADocumentTakesItsLinesLinksAndOwnInstalments)
{
    exec("INSERT INTO FATTURE (FATT_ID, TIPO) VALUES (7, 'F')");
    exec("INSERT INTO FATTURE (FATT_ID, TIPO) VALUES (8, 'N')");
    exec("INSERT INTO FATTURE (FATT_ID, TIPO) VALUES (9, 'B')");
    exec("INSERT INTO DETT_FATTURE (FATT_ID, NRIGA) VALUES (7, 1), (7, 2), (8, 1)");
    // Document 7 stands on the left of one link and on the right of another, so both ends have to
    // be matched when it is deleted. Only the link from 8 to 9 may remain.
    exec("INSERT INTO DOCTODOC (DOC_ID1, DOC_ID2) VALUES (7, 8), (9, 7), (8, 9)");
    exec("INSERT INTO DOC_ENTRATA (FATT_ID, TIPO) VALUES (7, 'F')");
    // An incoming document with the same id owns the instalment marked "U".
    exec("INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, IMPORTO_SCAD) VALUES (7, 'E', 10), (7, 'U', 20), (8, 'E', 30)");

    exec("DELETE FROM FATTURE WHERE FATT_ID = 7");

    EXPECT_EQ(rows("SELECT FATT_ID, NRIGA FROM DETT_FATTURE"), "8|1");
    EXPECT_EQ(rows("SELECT DOC_ID1, DOC_ID2 FROM DOCTODOC"), "8|9");
    // FATT_ID alone does not name the owner of an instalment, because outgoing and incoming
    // documents are numbered separately and both have a 7 here. MOV_CASSA decides: the 'E' row of
    // 7 goes with the FATTURE row, and the 'U' row stays until the DOC_ENTRATA row is deleted
    // below.
    EXPECT_EQ(rows("SELECT FATT_ID, MOV_CASSA FROM PAGAMENTI ORDER BY PAG_ID"), "7|U;8|E");

    exec("DELETE FROM DOC_ENTRATA WHERE FATT_ID = 7");
    EXPECT_EQ(rows("SELECT FATT_ID, MOV_CASSA FROM PAGAMENTI ORDER BY PAG_ID"), "8|E");
}

TEST_F(NewDatabase, DeletingAPartyTakesItsAddressesContactsAndProducts)
{
    exec("INSERT INTO ANAGRAFICA (ANA_ID, ALIAS) VALUES (1, 'UNO'), (2, 'DUE')");
    exec("INSERT INTO RECAPITI (REC_ID, ANA_ID) VALUES (10, 1), (11, 1), (20, 2)");
    exec("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (10, 2), (11, 3), (20, 2)");
    // Contact 'a' has address 0, which is no address of the party, and 'b' hangs on address 10.
    // Both must go with party 1, so contacts have to be found by ANA_ID and not through the
    // addresses.
    exec("INSERT INTO RUBRICA (ANA_ID, REC_ID, NUMERO) VALUES (1, 0, 'a'), (1, 10, 'b'), (2, 20, 'c')");
    exec("INSERT INTO PRODOTTI (PROD_ID, DESCRIZIONE) VALUES (5, 'Viti'), (6, 'Bulloni')");
    exec("INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (1, 5), (2, 5), (2, 6)");

    exec("DELETE FROM ANAGRAFICA WHERE ANA_ID = 1");
    EXPECT_EQ(rows("SELECT REC_ID FROM RECAPITI"), "20");
    // R_REC_TIPO has no party column, so its rows can only be reached through the addresses:
    // deleting party 1 removes addresses 10 and 11, and with them their kinds. Address 20 of party
    // 2 keeps its own.
    EXPECT_EQ(rows("SELECT REC_ID FROM R_REC_TIPO"), "20");
    EXPECT_EQ(rows("SELECT NUMERO FROM RUBRICA"), "c");
    EXPECT_EQ(rows("SELECT ANA_ID, PROD_ID FROM PRODTOANAG ORDER BY PROD_ID"), "2|5;2|6");

    // The link table is cleaned from the product side as well. Product 5 outlived party 1 because
    // only the link was removed then; deleting the product itself now takes the link of party 2
    // and leaves 2|6.
    exec("DELETE FROM PRODOTTI WHERE PROD_ID = 5");
    EXPECT_EQ(rows("SELECT ANA_ID, PROD_ID FROM PRODTOANAG"), "2|6");

    // An address deleted on its own takes its kind, but its contacts stay for
    // the registry editor to handle.
    exec("DELETE FROM RECAPITI WHERE REC_ID = 20");
    EXPECT_EQ(rows("SELECT count(*) FROM R_REC_TIPO"), "0");
    EXPECT_EQ(rows("SELECT NUMERO FROM RUBRICA"), "c");
}

} // namespace
