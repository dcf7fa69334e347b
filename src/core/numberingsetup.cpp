#include "core/numberingsetup.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"

using core::guarded;
using core::skipFailure;

namespace {

const QString InsertAccount = QStringLiteral(
    "INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, CHAR_SEPARAZIONE, DESCRIZIONE, PRE_FATT_NUM, VISIBILE) VALUES (");
const QString Comma = QStringLiteral(", ");

// A recordset closed when the procedure leaves, however it leaves.
class Query {
public:
    explicit Query(const QString& sql) { ModDocumenti::ApriQuery(rs_, sql); }
    ~Query()
    {
        skipFailure([&] { rs_.close(); });
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ado::Recordset& operator*() { return rs_; }
    ado::Recordset* operator->() { return &rs_; }

private:
    ado::Recordset rs_;
};

// A Yes/No value of a row as the SQL word True or False.
QString yesNoWord(const ado::Field& field)
{
    QString text = field.value().toString();
    return ModGenerale::ItaToIngl(text);
}

QString textOf(const ado::Field& field)
{
    return ModGenerale::InQuotes(field.value().toString());
}

void insertDefaultAccount(long anno)
{
    ModGlobali::Connessione.execute(InsertAccount + ModGenerale::InQuotes(QStringLiteral("001")) + Comma
                                    + QString::number(anno) + Comma + ModGenerale::InQuotes(QStringLiteral("/")) + Comma
                                    + ModGenerale::InQuotes(QStringLiteral("Generico")) + QStringLiteral(", True, False)"));
}

void copyAccountsOfYear(long fromYear, long toYear)
{
    Query accounts(QStringLiteral("SELECT* FROM CONTI_FATTURAZIONE WHERE ANNO=") + QString::number(fromYear));
    for (; !accounts->eof(); accounts->moveNext()) {
        ModGlobali::Connessione.execute(InsertAccount + textOf(accounts->fields(QStringLiteral("CONTO_ID"))) + Comma
                                        + QString::number(toYear) + Comma
                                        + textOf(accounts->fields(QStringLiteral("CHAR_SEPARAZIONE"))) + Comma
                                        + textOf(accounts->fields(QStringLiteral("DESCRIZIONE"))) + Comma
                                        + yesNoWord(accounts->fields(QStringLiteral("PRE_FATT_NUM"))) + Comma
                                        + yesNoWord(accounts->fields(QStringLiteral("VISIBILE"))) + QStringLiteral(")"));
    }
}

} // namespace

namespace ModApertura {

void ModDatabase()
{
    guarded(QStringLiteral("ModApertura_ModDatabase"), [] {
        const long year = vb::Year(vb::Today());
        InsertConti(year);
        InsertNuovoAnnoNumerazione(year);
    });
}

void InsertConti(long anno)
{
    guarded(QStringLiteral("ModApertura_InsertConti"), [&] {
        {
            Query all(QStringLiteral("SELECT CONTO_ID, ANNO FROM CONTI_FATTURAZIONE"));
            if (all->recordCount() == 0) {
                insertDefaultAccount(anno);
                return;
            }
        }
        {
            Query ofYear(QStringLiteral("SELECT CONTO_ID, ANNO FROM CONTI_FATTURAZIONE WHERE ANNO=") + QString::number(anno));
            // A year that has any account is left as it is.
            if (ofYear->recordCount() > 0)
                return;
        }
        copyAccountsOfYear(GetMaxAnno(), anno);
    });
}

void InsertNuovoAnnoNumerazione(long anno)
{
    guarded(QStringLiteral("ModApertura_InsertNuovoAnnoNumerazione"), [&] {
        const QString year = QString::number(anno);
        const QString one = ModGenerale::InQuotes(QStringLiteral("01"));
        Query accounts(QStringLiteral("SELECT * FROM CONTI_FATTURAZIONE WHERE ANNO=") + year + QStringLiteral(" ORDER BY CONTO_ID"));
        for (; !accounts->eof(); accounts->moveNext()) {
            const QString account = textOf(accounts->fields(QStringLiteral("CONTO_ID")));
            Query counters(QStringLiteral("SELECT CONTO_ID FROM NUMERAZIONE WHERE CONTO_ID=") + account
                           + QStringLiteral(" AND ANNO=") + year);
            if (counters->recordCount() > 0)
                continue;
            QString insert = QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) VALUES (") + year
                + Comma + account;
            for (int counter = 0; counter < 6; ++counter)
                insert += Comma + one;
            ModGlobali::Connessione.execute(insert + QStringLiteral(")"));
        }
    });
}

long GetMaxAnno()
{
    long newest = 3000;
    guarded(QStringLiteral("ModApertura_GetMaxAnno"), [&] {
        Query max(QStringLiteral("SELECT MAX(ANNO) AS MAX_ANNO FROM CONTI_FATTURAZIONE"));
        if (!max->eof()) {
            const vb::Variant value = max->fields(QStringLiteral("MAX_ANNO")).value();
            if (!ModGenerale::IsBlank(value))
                newest = value.toLong();
        }
    });
    return newest;
}

} // namespace ModApertura
