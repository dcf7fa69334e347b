/*
 * Prepares the billing accounts of a year and their rows of counters, and answers whether an
 * account belongs to a year. ModDatabase does this for the current year inside one transaction:
 * InsertConti first makes sure the year has accounts, then InsertNuovoAnnoNumerazione adds the
 * counters still lacking. Both paths end in InsertContatoriConto, which leaves an existing row
 * alone, so a repeated run does not restart a numbering.
 */
#include "core/numberingsetup.h"

#include "core/accountcounters.h"
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"

using core::guarded;

namespace {

// The values are bound by position, so the list in InsertConto must keep the order of these
// columns.
const QString InsertAccount = QStringLiteral(
    "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, CHAR_SEPARAZIONE, DESCRIZIONE, PRE_FATT_NUM, VISIBILE) "
    "VALUES (?, ?, ?, ?, ?, ?)");

// A Yes/No value of a row as the database stores it: a number or a truth
// word ("Vero", "True") is yes when it says so, anything else no.
bool yesNo(const ado::Field& field)
{
    const vb::Variant value = field.value();
    bool yes = false;
    if (value.isNull() || value.isEmpty())
        yes = false;
    else if (value.type() == vb::VarType::String) {
        // ItaToIngl comes before the comparison, so that an Italian truth word can match the one
        // English word tested here.
        QString text = value.toString().trimmed();
        yes = ModGenerale::ItaToIngl(text).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    } else
        yes = value.toDouble() != 0;
    // A stored -1 gives yes and 0 gives no; Null and Empty were settled before any conversion.
    return yes;
}

// What the start needs to know of the accounts, read in one look at the
// table: whether it has any, whether the year has any, and the newest year
// (3000 when none can be told, as GetMaxAnno gives it).
struct AccountYears {
    long accounts = 0;
    long ofYear = 0;
    long newest = 3000;
};

// Totals without a GROUP BY give one row even for an empty table, so the fields are read with no
// eof test. There the sum and the maximum are Null, which leaves ofYear at 0 and newest at 3000.
// With two accounts in 2023, three in 2024 and anno 2025, the result is 5, 0 and 2024.
AccountYears accountYears(long anno)
{
    const ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT COUNT(*) AS CONTI, SUM(IIF(ANNO=?, 1, 0)) AS DELL_ANNO, MAX(ANNO) AS ULTIMO "
                       "FROM CONTI_FATTURAZIONE"),
        {vb::Variant(anno)});
    AccountYears years;
    years.accounts = rs.fields(0).value().toLong();
    const vb::Variant ofYear = rs.fields(1).value();
    years.ofYear = ModGenerale::IsBlank(ofYear) ? 0 : ofYear.toLong();
    const vb::Variant newest = rs.fields(2).value();
    if (!ModGenerale::IsBlank(newest))
        years.newest = newest.toLong();
    return years;
}

void insertDefaultAccount(long anno)
{
    ModApertura::InsertConto(anno, {QStringLiteral("001"), QStringLiteral("/"), QStringLiteral("Generico"), true, false});
}

// Only the accounts are carried over. Their counters are not read from fromYear: InsertConto gives
// each copy a new row starting at 1.
void copyAccountsOfYear(long fromYear, long toYear)
{
    ado::Recordset accounts = core::queryBound(
        QStringLiteral("SELECT CONTO_ID, CHAR_SEPARAZIONE, DESCRIZIONE, PRE_FATT_NUM, VISIBILE FROM CONTI_FATTURAZIONE "
                       "WHERE ANNO=? ORDER BY CONTO_ID"),
        {vb::Variant(fromYear)});
    for (; !accounts.eof(); accounts.moveNext())
        ModApertura::InsertConto(toYear, {accounts.fields(0).value().toString(), accounts.fields(1).value(),
                                          accounts.fields(2).value(), yesNo(accounts.fields(3)),
                                          yesNo(accounts.fields(4))});
}

} // namespace

namespace ModApertura {

void ModDatabase()
{
    guarded(QStringLiteral("ModApertura_ModDatabase"), [] {
        const long year = vb::Year(vb::Today());
        // The accounts and their counters together, or neither.
        const core::RunningChange running(
            core::DataChange::writes(QStringLiteral("Numerazione dell'anno"),
                                     {QStringLiteral("CONTI_FATTURAZIONE"), QStringLiteral("NUMERAZIONE")}));
        core::TransactionScope transaction(ModGlobali::Connessione);
        // The accounts must come first, because the next call finds its work by reading the year's
        // accounts.
        InsertConti(year);
        InsertNuovoAnnoNumerazione(year);
        transaction.commit();
    });
}

void InsertConto(long anno, const DatiConto& conto)
{
    // A stored Yes/No is -1 or 0; no value is written into the statement's text.
    core::executeBound(InsertAccount, {vb::Variant(conto.codice), vb::Variant(anno), conto.separatore, conto.descrizione,
                                       vb::Variant(conto.primaDelNumero ? -1L : 0L),
                                       vb::Variant(conto.visibile ? -1L : 0L)});
    // Every account added here gets its counters at once, whether it is the default one or a copy.
    InsertContatoriConto(anno, conto.codice);
}

// The test and the insert are one statement: when the year and account already have a row, nothing
// is inserted and a counter that has reached 57 stays at 57. The pair is bound twice, first for
// the new row and then for the test.
void InsertContatoriConto(long anno, const QString& conto)
{
    core::executeBound(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) "
                                      "SELECT ?, ?, 1, 1, 1, 1, 1, 1 WHERE NOT EXISTS "
                                      "(SELECT 1 FROM NUMERAZIONE WHERE ANNO=? AND CONTO_ID=?)"),
                       {vb::Variant(anno), vb::Variant(conto), vb::Variant(anno), vb::Variant(conto)});
}

void InsertConti(long anno)
{
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Conti dell'anno"), {QStringLiteral("CONTI_FATTURAZIONE"), QStringLiteral("NUMERAZIONE")}));
    guarded(QStringLiteral("ModApertura_InsertConti"), [&] {
        const AccountYears years = accountYears(anno);
        // Three cases: an empty table gets the default account, a year with accounts is not
        // touched, and a year without them receives those of the newest year.
        if (years.accounts == 0) {
            insertDefaultAccount(anno);
            return;
        }
        // A year that has any account is left as it is.
        if (years.ofYear > 0)
            return;
        // The source is the highest year in the table, even one later than anno. It cannot be anno
        // itself, since a year with accounts has already returned above.
        copyAccountsOfYear(years.newest, anno);
    });
}

// Serves the years InsertConti leaves as they are, where an account may exist without its
// counters. Accounts just inserted already have theirs and are not selected.
void InsertNuovoAnnoNumerazione(long anno)
{
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Numerazione dell'anno"),
                                 {QStringLiteral("CONTI_FATTURAZIONE"), QStringLiteral("NUMERAZIONE")}));
    guarded(QStringLiteral("ModApertura_InsertNuovoAnnoNumerazione"), [&] {
        // The accounts of the year that have no counters row yet, in one query.
        ado::Recordset accounts = core::queryBound(
            QStringLiteral("SELECT C.CONTO_ID FROM CONTI_FATTURAZIONE C WHERE C.ANNO=? AND NOT EXISTS "
                           "(SELECT 1 FROM NUMERAZIONE N WHERE N.ANNO=C.ANNO AND N.CONTO_ID=C.CONTO_ID) "
                           "ORDER BY C.CONTO_ID"),
            {vb::Variant(anno)});
        for (; !accounts.eof(); accounts.moveNext())
            InsertContatoriConto(anno, accounts.fields(0).value().toString());
    });
}

long GetMaxAnno()
{
    // MAX over an empty table is Null, so 3000 remains the answer.
    long newest = 3000;
    guarded(QStringLiteral("ModApertura_GetMaxAnno"), [&] {
        const vb::Variant value = core::valueBound(QStringLiteral("SELECT MAX(ANNO) FROM CONTI_FATTURAZIONE"), {});
        if (!ModGenerale::IsBlank(value))
            newest = value.toLong();
    });
    return newest;
}

// A matching row yields its CONTO_ID, so an Empty value is read as no such account. There is no
// guarded here, so an error thrown by the query goes to the caller and is not turned into a yes or
// no.
bool ContoEsiste(long anno, const QString& conto)
{
    return !core::valueBound(QStringLiteral("SELECT TOP 1 CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=? AND CONTO_ID=?"),
                             {vb::Variant(anno), vb::Variant(conto)})
                .isEmpty();
}

// An empty result means the account is accepted. A missing choice is answered before the table is
// queried.
QString RifiutoContoDellAnno(long anno, const QString& conto)
{
    if (conto.isEmpty())
        return QStringLiteral("Scegliere un conto dell'anno %1.").arg(anno);
    if (ContoEsiste(anno, conto))
        return {};
    // The first arg fills %1 and the second fills both places of %2: account 002 and year 2025
    // name the year twice.
    return QStringLiteral("Il conto %1 non esiste nell'anno %2. Scegliere un conto dell'anno %2.").arg(conto).arg(anno);
}

} // namespace ModApertura
