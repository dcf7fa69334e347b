/*
 * Writes the changes of the numbering tool to the database: creating, renumbering, moving,
 * restoring and deleting documents. Every public operation follows the same path: level gate,
 * announcement of the tables to be written, transaction, checks, statements, commit. The checks
 * run inside the transaction, so they judge the data as it stands when the write happens and not
 * as a list showed it earlier. A number of 0 means the counter chooses through passoContatore,
 * while another number must pass numeroAncoraLibero. A refusal by the gate comes back as an empty
 * or false result, whereas failed checks throw.
 */
#include "numbering/numberingoperations.h"

#include "core/datachanges.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

namespace {

// One code serves a missing document, a missing counter, a taken number and a date outside the
// year; only the text tells them apart.
constexpr long DataNotFound = -2147221503;

[[noreturn]] void nonTrovato()
{
    throw vb::Error(DataNotFound, QStringLiteral("Impossibile trovare il valore dati"));
}

// The document id of the numbering, live or trashed as asked; the error
// "Impossibile trovare il valore dati" when there is no such document.
numbering::Documento documentoDi(const numbering::Chiave& chiave, long id, bool cestino)
{
    // All five conditions must hold together, so an id that has moved to another account or
    // changed its trash state since it was listed is reported as not found. A trashed row is
    // matched by -1, a live one by 0.
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TOP 1 FATT_ID, FATT_NUM, DATA_FATT FROM FATTURE WHERE FATT_ID=? AND TIPO=? AND CONTO_ID=? "
                       "AND ANNO=? AND ELIMINATO=?"),
        {vb::Variant(id), chiave.tipo, chiave.conto, vb::Variant(chiave.anno), vb::Variant(cestino ? -1L : 0L)});
    if (rs.eof())
        nonTrovato();
    return {rs.fields(0).value().toLong(), rs.fields(1).value().toLong(),
            vb::DateValue(rs.fields(2).value().toDate())};
}

// Takes the next number of the counter of chiave: the first number from the
// counter on that no live document holds; the counter is set past it.
long passoContatore(const numbering::Chiave& chiave)
{
    // No counters row for this account and year ends the operation here; a row is never created.
    const std::optional<long> prossimo = numbering::contatore(chiave);
    if (!prossimo)
        nonTrovato();
    // With the counter at 5 and live documents on 5 and 6, 7 is given and the counter becomes 8.
    // Must run inside the caller's transaction, so that a later failure also takes the counter
    // step back.
    const long numero = numbering::primoNumeroLibero(chiave, *prossimo);
    // The type names the column; contatore() has checked it is one of the six codes.
    core::executeBound(QStringLiteral("UPDATE NUMERAZIONE SET %1=? WHERE ANNO=? AND CONTO_ID=?").arg(chiave.tipo),
                       {vb::Variant(numero + 1), vb::Variant(chiave.anno), chiave.conto});
    return numero;
}

// A number chosen from a list must still be free when it is given.
void numeroAncoraLibero(const numbering::Chiave& chiave, long numero, long escluso)
{
    // escluso lets a document keep the number it already holds, as when cambia alters only its
    // date; riempi passes 0 because its document does not exist yet.
    if (numero < 1 || numbering::numeroOccupato(chiave, numero, escluso))
        throw vb::Error(DataNotFound, QStringLiteral("Il numero %1 è già assegnato a un altro documento.").arg(numero));
}

// The copies of the document's number, date and account in its link rows,
// on both sides, and its trash mark there.
void aggiornaCollegamenti(long id, long numero, vb::Date data, const QString& conto)
{
    // A document can stand on either side of a link, so both column sets are updated; arg() puts
    // the side into every %1, giving DOC_NUM1, DOC_DATA1 and so on.
    for (const char* lato : {"1", "2"})
        core::executeBound(QStringLiteral("UPDATE DOCTODOC SET DOC_NUM%1=?, DOC_DATA%1=?, DOC_CONTO%1=?, DOC_ELIM%1=0 "
                                          "WHERE DOC_ID%1=?")
                               .arg(QLatin1String(lato)),
                           {vb::Variant(numero), vb::Variant(data), conto, vb::Variant(id)});
}

// Shared body of cambia and sposta, which differ only in the destination account.
std::optional<numbering::Esito> rinumera(const numbering::Chiave& chiave, long id, const QString& contoDestinazione,
                                         long numero, vb::Date data)
{
    if (!levelgate::allowChange())
        return std::nullopt;
    const numbering::Chiave destinazione{chiave.tipo, contoDestinazione, chiave.anno};
    // The year is part of the numbering and the UPDATE below leaves ANNO alone, so a date in
    // another year would contradict the row.
    if (vb::Year(vb::DateValue(data)) != chiave.anno)
        throw vb::Error(DataNotFound, QStringLiteral("La data del documento deve cadere nell'anno %1.").arg(chiave.anno));
    // Declared before the transaction scope, so it is destroyed after it: the transaction has
    // ended, by commit or rollback, when the running change ends.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Rinumera documento"),
        {QStringLiteral("NUMERAZIONE"), QStringLiteral("FATTURE"), QStringLiteral("DOCTODOC")}));
    core::TransactionScope scope(ModGlobali::Connessione);
    // Called only for its error: the UPDATE below selects by FATT_ID alone, so this is what ties
    // the id to chiave and to the live documents.
    documentoDi(chiave, id, false);
    vb::Date giorno = vb::DateValue(data);
    if (numero == 0) {
        // The document's own number counts as taken here: with the counter at 7 and this document
        // on 7 in the same account, it gets 8.
        numero = passoContatore(destinazione);
        giorno = numbering::dataNuovoNumero(destinazione, numero, giorno, id);
    } else {
        // A chosen number keeps the caller's date; only numbers from the counter have theirs
        // adjusted here.
        numeroAncoraLibero(destinazione, numero, id);
    }
    core::executeBound(QStringLiteral("UPDATE FATTURE SET FATT_NUM=?, DATA_FATT=?, CONTO_ID=? WHERE FATT_ID=?"),
                       {vb::Variant(numero), vb::Variant(giorno), contoDestinazione, vb::Variant(id)});
    aggiornaCollegamenti(id, numero, giorno, contoDestinazione);
    scope.commit();
    return numbering::Esito{id, numero, giorno};
}

} // namespace

namespace numbering {

std::optional<Esito> riempi(const Chiave& chiave, long numero, vb::Date data)
{
    if (!levelgate::allowChange())
        return std::nullopt;
    vb::Date giorno = vb::DateValue(data);
    // The year comes from the date, not from chiave.anno: a key for 2011 with a date of 3 January
    // 2012 takes its number from the 2012 numbering.
    const Chiave delGiorno{chiave.tipo, chiave.conto, vb::Year(giorno)};
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Riempi numero"), {QStringLiteral("NUMERAZIONE"), QStringLiteral("FATTURE")}));
    core::TransactionScope scope(ModGlobali::Connessione);
    if (numero == 0) {
        numero = passoContatore(delGiorno);
        giorno = dataNuovoNumero(delGiorno, numero, giorno);
    } else {
        numeroAncoraLibero(delGiorno, numero, 0);
    }
    ado::Recordset intestazione = core::queryBound(
        QStringLiteral("SELECT TOP 1 SOCIETA, LOGO_ID, LOGO_TESTO, PIE_DI_PAGINA1, PIE_DI_PAGINA2, PIE_DI_PAGINA3 "
                       "FROM INTESTAZIONE"),
        {});
    // Without a letterhead row the document is made without its texts.
    const auto campo = [&](int i) { return intestazione.eof() ? vb::Variant::null() : intestazione.fields(i).value(); };
    core::executeBound(
        QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, IMP_IVA, STATO_PAG, "
                       "SOCIETA, LOGO_ID, LOGO_TESTO, PIE_DI_PAGINA1, PIE_DI_PAGINA2, PIE_DI_PAGINA3) "
                       "VALUES (?, ?, ?, ?, ?, 0, 0, 'N', ?, ?, ?, ?, ?, ?)"),
        {delGiorno.tipo, vb::Variant(numero), delGiorno.conto, vb::Variant(delGiorno.anno), vb::Variant(giorno),
         campo(0), campo(1), campo(2), campo(3), campo(4), campo(5)});
    // Reads back the id of the row just inserted. No other live document holds this number, as
    // checked above, and the INSERT leaves ELIMINATO unset, so the query relies on a new row
    // counting as live.
    const long id = core::valueBound(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE WHERE TIPO=? AND CONTO_ID=? "
                                                    "AND ANNO=? AND FATT_NUM=? AND NOT ELIMINATO"),
                                     {delGiorno.tipo, delGiorno.conto, vb::Variant(delGiorno.anno), vb::Variant(numero)})
                        .toLong();
    scope.commit();
    return Esito{id, numero, giorno};
}

std::optional<Esito> cambia(const Chiave& chiave, long id, long numero, vb::Date data)
{
    return rinumera(chiave, id, chiave.conto, numero, data);
}

std::optional<Esito> sposta(const Chiave& chiave, long id, const QString& contoDestinazione, long numero, vb::Date data)
{
    return rinumera(chiave, id, contoDestinazione, numero, data);
}

std::optional<Esito> ripristina(const Chiave& chiave, long id, bool nuovoNumero)
{
    if (!levelgate::allowChange())
        return std::nullopt;
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Ripristina documento"),
        {QStringLiteral("NUMERAZIONE"), QStringLiteral("FATTURE"), QStringLiteral("DOCTODOC")}));
    core::TransactionScope scope(ModGlobali::Connessione);
    // Searches the trash only, so restoring a document that is already live again fails instead of
    // renumbering it.
    const Documento cestinato = documentoDi(chiave, id, true);
    Esito esito{id, cestinato.numero, cestinato.data};
    if (nuovoNumero) {
        esito.numero = passoContatore(chiave);
        // The first day of the number's window, which counts trashed neighbours too, is only a
        // proposal; dataNuovoNumero keeps it if it also fits between the live neighbours.
        esito.data = dataNuovoNumero(chiave, esito.numero, finestraDate(chiave, esito.numero, id).dal, id);
    } else {
        numeroAncoraLibero(chiave, esito.numero, id);
        // Neighbours may have changed while the document was in the trash: dated 10 March, with a
        // window now running from 1 to 20 April, it comes back dated 1 April.
        const Finestra finestra = finestraDate(chiave, esito.numero, id);
        if (!finestra.contiene(esito.data))
            esito.data = finestra.dal;
    }
    core::executeBound(QStringLiteral("UPDATE FATTURE SET FATT_NUM=?, DATA_FATT=?, ELIMINATO=0 WHERE FATT_ID=?"),
                       {vb::Variant(esito.numero), vb::Variant(esito.data), vb::Variant(id)});
    // Also clears the trash mark in the link rows, which must follow the ELIMINATO=0 just written.
    aggiornaCollegamenti(id, esito.numero, esito.data, chiave.conto);
    scope.commit();
    return esito;
}

bool eliminaDefinitivo(const Chiave& chiave, long id)
{
    if (!levelgate::allowChange())
        return false;
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Elimina documento"), {QStringLiteral("PAGAMENTI"), QStringLiteral("DETT_FATTURE"),
                                              QStringLiteral("DOCTODOC"), QStringLiteral("FATTURE")}));
    core::TransactionScope scope(ModGlobali::Connessione);
    // Only a trashed document of this numbering can be deleted; a live one stops here before the
    // first DELETE.
    documentoDi(chiave, id, true);
    // The refund instalments on the invoices a credit note was linked to go
    // with it; its own lines, instalments and links go with its row.
    core::executeBound(QStringLiteral("DELETE FROM PAGAMENTI WHERE NC_ID=?"), {vb::Variant(id)});
    core::executeBound(QStringLiteral("DELETE FROM PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA='E'"), {vb::Variant(id)});
    core::executeBound(QStringLiteral("DELETE FROM DETT_FATTURE WHERE FATT_ID=?"), {vb::Variant(id)});
    core::executeBound(QStringLiteral("DELETE FROM DOCTODOC WHERE DOC_ID1=? OR DOC_ID2=?"), {vb::Variant(id), vb::Variant(id)});
    // The document row goes last, after the rows that refer to it.
    core::executeBound(QStringLiteral("DELETE FROM FATTURE WHERE FATT_ID=?"), {vb::Variant(id)});
    scope.commit();
    return true;
}

} // namespace numbering
