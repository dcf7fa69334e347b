/*
 * Reads a FATTURE row into a plain struct and, from such copies, writes the rows that tie two
 * documents together: the link in DOCTODOC and the refund in PAGAMENTI. Refunds are found again by
 * FATT_ID, MOV_CASSA and NC_ID, so what ScriviRimborso inserts must keep matching the condition
 * that the reading and deleting functions share. Each write runs while a core::RunningChange
 * naming its table is alive.
 */
#include "core/linkwriters.h"

#include "core/amounts.h"
#include "core/datachanges.h"
#include "core/query.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

namespace ModDocumenti {

DocumentoCollegato LeggiDocumentoCollegato(long id)
{
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TIPO, CONTO_ID, FATT_NUM, DATA_FATT, TOT_FATT FROM FATTURE WHERE FATT_ID=?"),
        {vb::Variant(id)});
    DocumentoCollegato doc;
    doc.id = id;
    // With no row the struct keeps its defaults, so a missing document looks like one with number
    // 0, total 0 and empty texts.
    if (rs.eof())
        return doc;
    const auto value = [&](const char* field) { return rs.fields(QLatin1String(field)).value(); };
    doc.tipo = value("TIPO").toString();
    doc.conto = value("CONTO_ID").toString();
    doc.numero = value("FATT_NUM").isNull() ? 0 : value("FATT_NUM").toLong();
    doc.data = value("DATA_FATT").isNull() ? vb::Date() : value("DATA_FATT").toDate();
    doc.totale = value("TOT_FATT").isNull() ? 0 : value("TOT_FATT").toDouble();
    return doc;
}

QString PrimoMezzoDiPagamento()
{
    const vb::Variant descrizione = core::valueBound(QStringLiteral("SELECT DESCRIZIONE FROM MEZZI_PAGAMENTO"), {});
    // Null and empty both come out as an empty QString, so callers have one case to test.
    return descrizione.isNull() || descrizione.isEmpty() ? QString() : descrizione.toString();
}

vb::Currency ImportoRimborso(double totaleNota)
{
    // Rounded first, then negated: a stored total of 122.5 gives -122.50.
    return -core::roundToCents(totaleNota);
}

void ScriviRimborso(long carryingId, vb::Date dataScadenza, const DocumentoCollegato& nota)
{
    const QString note = QStringLiteral("Nota di credito n°") + QString::number(nota.numero) + QStringLiteral(" del ")
                         + vb::dateText(nota.data);
    // A named object, so that it lives until the function returns and covers the INSERT; a
    // temporary would end before the statement runs.
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Rimborso"), {QStringLiteral("PAGAMENTI")}));
    core::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, MEZ_PAG, "
                                      "MOV_CASSA, [NOTE], NC_ID, BLOCCATO) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {vb::Variant(carryingId), vb::Variant(dataScadenza), vb::Variant(ImportoRimborso(nota.totale).toDouble()),
                        vb::Variant(QStringLiteral("Rimborso")), vb::Variant(PrimoMezzoDiPagamento()),
                        vb::Variant(QStringLiteral("E")), vb::Variant(note), vb::Variant(nota.id), vb::Variant(true)});
}

namespace {

// The leading space matters, as the text is appended directly to "SELECT PAGATO" and to "DELETE".
// The carrying document binds first, the note second.
const QString RimborsiDelCollegamento = QStringLiteral(" FROM PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA='E' AND NC_ID=?");

} // namespace

RimborsiCollegamento LeggiRimborsiCollegamento(long carryingId, long notaId)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT PAGATO") + RimborsiDelCollegamento,
                                         {vb::Variant(carryingId), vb::Variant(notaId)});
    RimborsiCollegamento rimborsi;
    for (; !rs.eof(); rs.moveNext()) {
        rimborsi.esistono = true;
        const vb::Variant pagato = rs.fields(0).value();
        // One paid row is enough: later unpaid rows do not reset pagati, and a null PAGATO counts
        // as unpaid.
        if (!pagato.isNull() && pagato.toBool())
            rimborsi.pagati = true;
    }
    return rimborsi;
}

void EliminaRimborsiCollegamento(long carryingId, long notaId)
{
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Rimborso"), {QStringLiteral("PAGAMENTI")}));
    core::executeBound(QStringLiteral("DELETE") + RimborsiDelCollegamento, {vb::Variant(carryingId), vb::Variant(notaId)});
}

void ScriviCollegamento(const DocumentoCollegato& uno, const DocumentoCollegato& due)
{
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Collega documenti"), {QStringLiteral("DOCTODOC")}));
    // The values follow the column order, six for uno and then six for due; the false that closes
    // each group is its DOC_ELIM.
    core::executeBound(
        QStringLiteral("INSERT INTO DOCTODOC (DOC_ID1, DOC_TIPO1, DOC_NUM1, DOC_CONTO1, DOC_DATA1, DOC_ELIM1, "
                       "DOC_ID2, DOC_TIPO2, DOC_NUM2, DOC_CONTO2, DOC_DATA2, DOC_ELIM2) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {vb::Variant(uno.id), vb::Variant(uno.tipo), vb::Variant(uno.numero), vb::Variant(uno.conto),
         vb::Variant(uno.data), vb::Variant(false), vb::Variant(due.id), vb::Variant(due.tipo),
         vb::Variant(due.numero), vb::Variant(due.conto), vb::Variant(due.data), vb::Variant(false)});
}

} // namespace ModDocumenti
