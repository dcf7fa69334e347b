/*
 * Puts outgoing documents in the trash by setting flags, without deleting rows, and moves a
 * numbering counter back where the end of its series has become free. cestina first checks the
 * user's level, then does its updates in one transaction: it marks all the documents and their
 * links before it works out any counter, because the counter queries look at live documents only.
 * documentoCestino and documentiCollegati read a document and those linked to it, and
 * messaggioNumerazione turns the result of cestina into text.
 */
#include "register/trash.h"

#include "core/datachanges.h"
#include "core/decoders.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace registro {

namespace {

// daRiga reads these columns by name, so a column dropped here breaks it; callers append their own
// WHERE.
const QString Colonne = QStringLiteral("SELECT FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT FROM FATTURE");

DocumentoCestino daRiga(const ado::Recordset& rs)
{
    DocumentoCestino d;
    d.fattId = rs.fields(QStringLiteral("FATT_ID")).value().toLong();
    d.tipo = rs.fields(QStringLiteral("TIPO")).value().toString();
    d.numero = rs.fields(QStringLiteral("FATT_NUM")).value().toLong();
    d.conto = rs.fields(QStringLiteral("CONTO_ID")).value().toString();
    // A Null or Empty date leaves the default vb::Date, so toDate is called only on a real value.
    const vb::Variant data = rs.fields(QStringLiteral("DATA_FATT")).value();
    d.data = data.isNull() || data.isEmpty() ? vb::Date{} : data.toDate();
    return d;
}

// The counter column of a type: a fixed name, never one read from the data.
QString colonnaContatore(const QString& tipo)
{
    // The type becomes a column name in the UPDATE of NUMERAZIONE, where a ? cannot stand, so it
    // must equal one of these six. Anything else, an empty type included, throws before the
    // commit.
    for (const char* colonna : {"F", "N", "R", "B", "P", "O"})
        if (tipo == QLatin1String(colonna))
            return QLatin1String(colonna);
    throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"), QStringLiteral("registro"));
}

// Type, account and year together identify a numbering series; numero is the document's place in
// it.
struct Serie {
    QString tipo;
    QString conto;
    long anno = 0;
    long numero = 0;
};

Serie serieDi(long fattId)
{
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TIPO, CONTO_ID, ANNO, FATT_NUM FROM FATTURE WHERE FATT_ID=?"), {vb::Variant(fattId)});
    // A look-up that finds nothing stops the whole operation: read as "no
    // row" it would lower a counter below the live numbers.
    if (rs.eof())
        throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"), QStringLiteral("registro"));
    // Fields are read by position: the SELECT's column order must match the member order of Serie.
    return {rs.fields(0).value().toString(), rs.fields(1).value().toString(), rs.fields(2).value().toLong(),
            rs.fields(3).value().toLong()};
}

} // namespace

DocumentoCestino documentoCestino(long fattId)
{
    ado::Recordset rs = core::queryBound(Colonne + QStringLiteral(" WHERE FATT_ID=?"), {vb::Variant(fattId)});
    if (rs.eof())
        throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"), QStringLiteral("registro"));
    return daRiga(rs);
}

std::vector<DocumentoCestino> documentiCollegati(long fattId)
{
    std::vector<DocumentoCestino> documenti;
    // fattId may be at either end of a link. Each subquery returns the opposite end and tests that
    // end's own mark: with fattId in DOC_ID2, the linked document is DOC_ID1 and its mark is
    // DOC_ELIM1. The id is bound twice, once for each ?.
    ado::Recordset rs = core::queryBound(
        Colonne
            + QStringLiteral(" WHERE (FATT_ID IN (SELECT DOC_ID1 FROM DOCTODOC WHERE DOC_ID2=? AND NOT DOC_ELIM1)"
                             " OR FATT_ID IN (SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_ID1=? AND NOT DOC_ELIM2))"
                             " ORDER BY FATT_NUM"),
        {vb::Variant(fattId), vb::Variant(fattId)});
    for (; !rs.eof(); rs.moveNext())
        documenti.push_back(daRiga(rs));
    return documenti;
}

std::optional<std::vector<ProssimoNumero>> cestina(const std::vector<long>& ids)
{
    // Nothing has been written yet here. An empty list, unlike nullopt, means the move was done
    // without changing a counter.
    if (!levelgate::allowChange())
        return std::nullopt;
    std::vector<ProssimoNumero> contatori;
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Sposta nel cestino"),
        {QStringLiteral("FATTURE"), QStringLiteral("DOCTODOC"), QStringLiteral("NUMERAZIONE")}));
    core::TransactionScope transazione(ModGlobali::Connessione);
    for (const long id : ids) {
        core::executeBound(QStringLiteral("UPDATE FATTURE SET ELIMINATO=-1 WHERE FATT_ID=?"), {vb::Variant(id)});
        // A document may be side 1 in some links and side 2 in others, so both columns are
        // searched, and only its own side is marked.
        core::executeBound(QStringLiteral("UPDATE DOCTODOC SET DOC_ELIM1=-1 WHERE DOC_ID1=?"), {vb::Variant(id)});
        core::executeBound(QStringLiteral("UPDATE DOCTODOC SET DOC_ELIM2=-1 WHERE DOC_ID2=?"), {vb::Variant(id)});
    }
    // Every chosen document is in the trash already, so two of one series
    // give the same next number whatever their order.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const Serie s = serieDi(*it);
        const QString colonna = colonnaContatore(s.tipo);
        // A live document with a higher number still holds the end of the series, so the counter
        // stays: with 9 in the trash and 10 live, nothing changes.
        const bool seguito = !core::valueBound(QStringLiteral("SELECT TOP 1 FATT_ID FROM FATTURE WHERE FATT_NUM>? AND NOT "
                                                              "ELIMINATO AND TIPO=? AND CONTO_ID=? AND ANNO=?"),
                                               {vb::Variant(s.numero), vb::Variant(s.tipo), vb::Variant(s.conto),
                                                vb::Variant(s.anno)})
                                   .isEmpty();
        if (seguito)
            continue;
        // With 8 live and both 9 and 10 just moved to the trash, the pass for 10 finds 8 and
        // writes 9, and the pass for 9 finds 8 and writes 9 again.
        const vb::Variant massimo = core::valueBound(
            QStringLiteral("SELECT MAX(FATT_NUM) FROM FATTURE WHERE FATT_NUM<? AND NOT ELIMINATO AND TIPO=? AND "
                           "CONTO_ID=? AND ANNO=?"),
            {vb::Variant(s.numero), vb::Variant(s.tipo), vb::Variant(s.conto), vb::Variant(s.anno)});
        // MAX over no rows gives Null, taken as 0, so a series with no lower live number starts
        // again at 1.
        const long prossimo = (massimo.isNull() || massimo.isEmpty() ? 0 : massimo.toLong()) + 1;
        // NUMERAZIONE is addressed by account and year and has one column for each type, so the
        // other types' counters in the row are untouched.
        core::executeBound(QStringLiteral("UPDATE NUMERAZIONE SET ") + colonna
                               + QStringLiteral("=? WHERE CONTO_ID=? AND ANNO=?"),
                           {vb::Variant(prossimo), vb::Variant(s.conto), vb::Variant(s.anno)});
        const auto found = std::find_if(contatori.begin(), contatori.end(),
                                        [&](const ProssimoNumero& c) { return c.tipo == s.tipo; });
        if (found != contatori.end())
            found->prossimo = prossimo;
        else
            contatori.push_back({s.tipo, prossimo});
    }
    transazione.commit();
    return contatori;
}

QString messaggioNumerazione(const std::vector<ProssimoNumero>& contatori)
{
    if (contatori.empty())
        return {};
    const QString Crlf = QStringLiteral("\r\n");
    QString testo = QStringLiteral("Eliminando i documenti è stata modificata la numerazione:") + Crlf + Crlf;
    for (const ProssimoNumero& c : contatori)
        testo += QStringLiteral("       ") + ModDocumenti::DecodeTipoDoc(c.tipo)
                 + QStringLiteral(" --> Prossimo numero: ") + QString::number(c.prossimo) + Crlf + Crlf;
    return testo;
}

} // namespace registro
