/*
 * Puts default rows back into the database along two paths. The rates and the two payment tables
 * are described as a DefaultTable and go through rebuildTable, which works on the whole database:
 * safety copy, question, then emptying and refilling in one transaction. The article and the
 * account go through writeOneRow, which touches a single row found by its key and takes no file
 * copy. Both paths first ask maintenanceAllowed, and both return true only after their transaction
 * has been committed. The connection is closed and opened again during a rebuild, so nothing may
 * hold a recordset across that call.
 */
#include "maintenance/defaultrows.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/accountcounters.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "core/workfiles.h"
#include "maintenance/backup.h"
#include "platform/ado/databasefile.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"
#include "platform/vb/error.h"

#include <QFileInfo>
#include <QStringList>

#include <vector>

using core::guarded;
using core::skipFailure;

namespace {

// The YesNO result that counts as consent; any other answer leaves the rows as they are.
constexpr int Yes = 6;

// A table whose rows are all written again: its question, and the rows of the
// empty-database template, as the column list and each row's values.
struct DefaultTable {
    // Appended to "frmUtilityDb_" to name the routine for guardedFileOperation.
    QString procedure;
    QString table;
    QString question;
    QString title;
    // A comma-separated list in the same order as the values of each row, because the INSERT
    // matches them by position.
    QString columns;
    std::vector<std::vector<vb::Variant>> rows;
};

DefaultTable vatRates()
{
    // Builds one row in the order of the column list: IVA, DESCRIZIONE, TIPO_IVA.
    const auto rate = [](int iva, const char* description, const char* kind) {
        return std::vector<vb::Variant>{vb::Variant(iva), vb::Variant(QString::fromUtf8(description)),
                                        vb::Variant(QString::fromUtf8(kind))};
    };
    // Rows are inserted in the order listed, so Esente comes first and 5% last, after 22%.
    return {QStringLiteral("CreaTabAliquote"), QStringLiteral("ALIQUOTE_IVA"),
            QStringLiteral("Esistono delle aliquote nella tabella che verranno cancellate. Continuare?"),
            QStringLiteral("Ricrea tabella aliquote"), QStringLiteral("IVA, DESCRIZIONE, TIPO_IVA"),
            {rate(1001, "Esente", "E"), rate(4, "4%", "I"), rate(10, "10%", "I"), rate(22, "22%", "I"),
             rate(5, "5%", "I")}};
}

// Turns each text into a row holding a single value, so six texts give six INSERTs with one
// placeholder each. The texts are read as UTF-8.
std::vector<std::vector<vb::Variant>> oneColumnRows(std::initializer_list<const char*> texts)
{
    std::vector<std::vector<vb::Variant>> rows;
    for (const char* text : texts)
        rows.push_back({vb::Variant(QString::fromUtf8(text))});
    return rows;
}

DefaultTable paymentTerms()
{
    // ND stands first in the list and is therefore the first row inserted into the emptied table.
    return {QStringLiteral("CreaTabModPag"), QStringLiteral("MOD_PAGAMENTO"),
            QStringLiteral("Esistono delle modalità di pagamento nella tabella che verranno cancellate. Continuare?"),
            QStringLiteral("Ricrea tabella modalità di pagamento"), QStringLiteral("DESCRIZIONE"),
            oneColumnRows({"ND", "A VISTA FATTURA", "RIMESSA DIRETTA", "A 30 GG DATA FATTURA",
                        "2 RATE 30/60 GG DATA FATTURA", "3 RATE 30/60/90 GG DATA FATTURA",
                        "4 RATE 30/60/90/120 GG DATA FATTURA"})};
}

DefaultTable paymentMeans()
{
    return {QStringLiteral("CreaTabMezzPag"), QStringLiteral("MEZZI_PAGAMENTO"),
            QStringLiteral("Esistono dei mezzi di pagamento nella tabella che verranno cancellati. Continuare?"),
            QStringLiteral("Ricrea tabella mezzi di pagamento"), QStringLiteral("DESCRIZIONE"),
            oneColumnRows({"ND", "CONTANTI", "ASSEGNO", "BONIFICO", "CARTA DI CREDITO", "BANCOMAT"})};
}

// The safety copy is taken from the closed file, never from under another
// program that has it open.
void takeSafetyCopy()
{
    // The program's own connection has to go before DbAperto looks at the file, so that what it
    // finds open belongs to somebody else.
    core::closeProgramConnection();
    if (ModGenerale::DbAperto(ModIni::PathDb))
        throw vb::Error(vb::ErrNo::PermissionDenied, vb::errorText(vb::ErrNo::PermissionDenied));
    core::clearLeftovers();
    // Made afresh beside nothing of the user's: the copy never lands on the
    // database itself, whatever the database is named.
    const QString safety = core::defaultRowsSafetyCopy();
    // An earlier rebuild that did not reach its end can have left a copy under this name.
    core::removeWorkFile(safety);
    ado::copyDatabase(ModIni::PathDb, safety);
    // The question and the writes that follow need the connection. When a step above throws, this
    // line is not reached, and rebuildUnderSafetyCopy opens the connection again.
    core::openProgramConnection();
}

bool tableHasRows(const QString& table)
{
    // The query yields the constant 1 for at most one row, so an empty value means that the table
    // has no rows and the question can be skipped.
    return !core::valueBound(QStringLiteral("SELECT TOP 1 1 FROM ") + table, std::vector<vb::Variant>{}).isEmpty();
}

// Empties the table, restarts its AutoNumber (so the first default row takes
// the key 1) and writes the default rows, all or nothing. The table and its
// columns are the names written above; the values are bound.
void writeDefaultRows(const DefaultTable& defaults)
{
    // The AutoNumber's counter of the table restarts with it.
    const core::RunningChange running(
        core::DataChange::writes(defaults.title, QStringList{defaults.table, QStringLiteral("sqlite_sequence")}));
    // Declared after the running change, so it is destroyed first: an unfinished transaction ends
    // before the change is reported as over.
    core::TransactionScope transaction(ModGlobali::Connessione);
    core::executeBound(QStringLiteral("DELETE FROM ") + defaults.table, std::vector<vb::Variant>{});
    // SQLite keeps the last key of an AUTOINCREMENT table in sqlite_sequence. With that entry gone
    // and the table already empty, numbering starts at 1 again; deleting the rows alone would let
    // it go on from the old highest key.
    core::executeBound(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {vb::Variant(defaults.table)});
    for (const std::vector<vb::Variant>& values : defaults.rows) {
        // One placeholder for each value: a rate with three values gives "?, ?, ?", a payment text
        // gives "?".
        const QString marks = QStringList(qsizetype(values.size()), QStringLiteral("?")).join(QStringLiteral(", "));
        core::executeBound(QStringLiteral("INSERT INTO ") + defaults.table + QStringLiteral(" (") + defaults.columns
                               + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'),
                           values);
    }
    // An exception in any statement above skips the commit, and the deleted rows come back
    // together with the old counter.
    transaction.commit();
}

// The result tells whether rows were written, not whether the operation ran without error: a
// declined question ends the lambda early and gives false. The copy is taken before the question,
// since the file must be closed for it and the question needs the connection open.
bool rebuildUnderSafetyCopy(const DefaultTable& defaults)
{
    bool rebuilt = false;
    const bool completed = maintenance::guardedFileOperation(QStringLiteral("frmUtilityDb_") + defaults.procedure, [&] {
        takeSafetyCopy();
        if (tableHasRows(defaults.table) && ModDocumenti::YesNO(defaults.question, defaults.title) != Yes)
            return;
        writeDefaultRows(defaults);
        rebuilt = true;
        // Runs after rebuilt is set, so a copy that cannot be deleted does not turn a finished
        // rebuild into a failed one.
        skipFailure([] { core::removeWorkFile(core::defaultRowsSafetyCopy()); });
    });
    // takeSafetyCopy may have thrown between closing and reopening. Closing once more and then
    // opening brings the connection back whichever step failed.
    if (!completed)
        skipFailure([] {
            core::closeProgramConnection();
            core::openProgramConnection();
        });
    return rebuilt;
}

bool rebuildTable(const DefaultTable& defaults)
{
    // Asked before onWholeDatabase, so a refused user causes no closing of the connection and no
    // copy.
    if (!maintenance::maintenanceAllowed())
        return false;
    return maintenance::onWholeDatabase(defaults.title, [&] { return rebuildUnderSafetyCopy(defaults); });
}

// One row: inserted when missing, overwritten after the question when found;
// then the rows that follow from it (writing the tables named besides), in
// the same transaction.
template <class Fill, class Follow>
bool writeOneRow(const QString& procedure, const QString& table, const core::BoundQuery& row, const QString& question,
                 const QString& title, Fill fill, const QStringList& followingTables, Follow follow)
{
    if (!maintenance::maintenanceAllowed())
        return false;
    bool written = false;
    guarded(QStringLiteral("frmUtilityDb_") + procedure, [&] {
        const core::RunningChange running(core::DataChange::writes(title, QStringList{table} + followingTables));
        // ADO recordsets are read-only by default; the optimistic lock is what lets addNew and
        // update work on this one.
        ado::Recordset rs = core::queryBound(row, ado::adLockOptimistic);
        // The key query finds the row or nothing. At eof a new row is begun without a question;
        // otherwise the found row stays current and fill overwrites it. The question comes before
        // the transaction opens, so no transaction is held while the box waits.
        if (rs.eof())
            rs.addNew();
        else if (ModDocumenti::YesNO(question, title) != Yes)
            return;
        core::TransactionScope transaction(ModGlobali::Connessione);
        fill(rs);
        rs.update();
        rs.close();
        // Follows the stored row inside the same transaction, so a failure here also takes back
        // the row just written.
        follow();
        transaction.commit();
        // Set after the commit, so a failure at any earlier step gives false.
        written = true;
    });
    return written;
}

void setField(ado::Recordset& rs, const char* name, const vb::Variant& value)
{
    rs.fields(QString::fromLatin1(name)).setValue(value);
}

} // namespace

namespace maintenance {

bool CreaTabAliquote()
{
    return rebuildTable(vatRates());
}

bool CreaTabModPag()
{
    return rebuildTable(paymentTerms());
}

bool CreaTabMezzPag()
{
    return rebuildTable(paymentMeans());
}

bool CreaArt100()
{
    return writeOneRow(QStringLiteral("CreaArt100"), QStringLiteral("ARTICOLI"),
                       {QStringLiteral("SELECT * FROM ARTICOLI WHERE ART_ID=?"), {vb::Variant(QStringLiteral("100"))}},
                       QStringLiteral("L'Articolo già esiste. Ricrearlo comunque?"),
                       QStringLiteral("Ricrea articolo 100"), [](ado::Recordset& rs) {
                           setField(rs, "ART_ID", vb::Variant(QStringLiteral("100")));
                           setField(rs, "TIPOLOGIA", vb::Variant(1));
                           setField(rs, "CATEGORIA", vb::Variant(QStringLiteral("M")));
                           setField(rs, "DESCRIZIONE", vb::Variant(QStringLiteral("Articolo generico")));
                           // Price, rate and alias are cleared explicitly, because the row may be
                           // an existing article whose old values would otherwise stay.
                           setField(rs, "PREZZO", vb::Variant::null());
                           setField(rs, "IVA", vb::Variant::null());
                           setField(rs, "ALIAS", vb::Variant::null());
                       },
                       {}, [] {});
}

bool CreaConto001()
{
    // Read once and passed on to the query, the row and the counters. A call that starts on 31
    // December and ends after midnight still uses a single year throughout.
    const int year = vb::Year(vb::Today());
    return writeOneRow(QStringLiteral("CreaConto001"), QStringLiteral("CONTI_FATTURAZIONE"),
                       {QStringLiteral("SELECT * FROM CONTI_FATTURAZIONE WHERE CONTO_ID=? AND ANNO=?"),
                        {vb::Variant(QStringLiteral("001")), vb::Variant(year)}},
                       QStringLiteral("Il conto 001 già esiste. Ricrearlo comunque?"),
                       QStringLiteral("Ricrea conto 001"), [year](ado::Recordset& rs) {
                           setField(rs, "CONTO_ID", vb::Variant(QStringLiteral("001")));
                           setField(rs, "ANNO", vb::Variant(year));
                           setField(rs, "CHAR_SEPARAZIONE", vb::Variant(QStringLiteral("/")));
                           setField(rs, "DESCRIZIONE", vb::Variant(QStringLiteral("Generico")));
                           setField(rs, "PRE_FATT_NUM", vb::Variant(true));
                           setField(rs, "VISIBILE", vb::Variant(false));
                       },
                       // An account exists in a year only with its counters.
                       {QStringLiteral("NUMERAZIONE")},
                       [year] { ModApertura::InsertContatoriConto(year, QStringLiteral("001")); });
}

} // namespace maintenance
