#include "documents/documentsave.h"

#include "core/amounts.h"
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/italiannumbers.h"
#include "core/levelgate.h"
#include "core/linkwriters.h"
#include "core/numberingsetup.h"
#include "core/paymentstate.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/transactionscope.h"
#include "documents/numbering.h"
#include "documents/totals.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace documents {

namespace {

const QString SaveTitle = QStringLiteral("Salva documento");

// The counter column of NUMERAZIONE for a type: the column is named as the
// type, so only the six types may name it.
QString counterColumn(const QString& tipo)
{
    for (const char* known : {"F", "N", "R", "P", "B", "O"})
        if (tipo == QLatin1String(known))
            return tipo;
    vb::raise(vb::ErrNo::InvalidProcedureCall);
}

// A box's text for a column that keeps no value when the box is empty.
vb::Variant textOrNull(const QString& text)
{
    return text.isEmpty() ? vb::Variant::null() : vb::Variant(text);
}

// A code typed under its rule for a numeric column; Null when blank. The
// save refuses a code its rule refuses before anything is written.
vb::Variant codeOrNull(const core::NumberRule& rule, const QString& text)
{
    const core::NumberReading code = core::readNumber(rule, text);
    if (code.refused())
        vb::raise(vb::ErrNo::TypeMismatch);
    return code.value ? vb::Variant(long(*code.value)) : vb::Variant::null();
}

// A row of sql exists. A failing query reaches the caller: a look-up that
// could not be read is never taken for "none" (no year, no refund).
bool exists(const QString& sql, std::initializer_list<vb::Variant> values)
{
    return !ModGenerale::IsBlank(core::valueBound(sql, values));
}

// The letterhead copied into a new document, as it is on the day of its save.
void copyLetterhead(ado::Recordset& rs)
{
    ado::Recordset letterhead = core::queryBound(QStringLiteral("SELECT TOP 1 * FROM INTESTAZIONE"), {});
    if (!letterhead.eof())
        for (const char* field :
             {"SOCIETA", "LOGO_ID", "LOGO_TESTO", "PIE_DI_PAGINA1", "PIE_DI_PAGINA2", "PIE_DI_PAGINA3"})
            rs.fields(QString::fromLatin1(field)).setValue(letterhead.fields(QString::fromLatin1(field)).value());
    letterhead.close();
}

// The record's values into rs's current row (FATT_NUM aside).
void writeHeader(const DocumentRecord& d, const ShownTotals& totals, vb::Date date, ado::Recordset& rs)
{
    const auto set = [&rs](const char* field, const vb::Variant& value) {
        rs.fields(QString::fromLatin1(field)).setValue(value);
    };
    const bool transport = d.tipo == QLatin1String("B");
    set("TIPO", d.tipo);
    writeParty(d.holder, rs, PartyKind::Holder);
    set("CONTO_ID", d.conto);
    set("DATA_FATT", date);
    set("ANNO", vb::Year(date));
    set("LUOGO_EMISS", textOrNull(d.luogoEmiss));
    set("SOSPESA", d.sospesa);
    set("BLOCCATA", d.bloccata);
    if (!transport)
        set("RIFERIMENTO", d.riferimento);
    set("MODPAG_ID", codeOrNull(core::paymentTermRule(), d.modPagId));
    set("DESCR_PAG", d.descrPag);
    if (d.tipo == QLatin1String("O")) {
        set("CONSEGNA_ID", codeOrNull(core::deliveryTermRule(), d.consegnaId));
        set("DESCR_CONSEGNA", d.descrConsegna);
    }
    if (d.mode == SaveMode::Insert)
        copyLetterhead(rs);
    set("TOT_FATT", vb::CDbl(vb::Variant(totals.total)));
    set("IMPONIBILE_IVA", vb::CDbl(vb::Variant(totals.taxable)));
    set("IMP_IVA", vb::CDbl(vb::Variant(totals.vat)));
    set("STATO_PAG", QStringLiteral("N"));
    if (!transport)
        return;
    const TransportRecord& t = d.transport;
    writeParty(t.recipient, rs, PartyKind::Recipient);
    set("D_CAUSALE", d.riferimento);
    if (!t.mezzo.isEmpty())
        set("D_MEZZO", t.mezzo);
    writeParty(t.carrier, rs, PartyKind::Carrier);
    set("D_ASPETTO", t.aspetto);
    set("D_COLLI", textOrNull(t.colli));
    set("D_PESO", textOrNull(t.peso));
    if (!t.porto.isEmpty())
        set("D_PORTO", t.porto);
    set("D_DATA_TRASPORTO", t.dataTrasporto);
    set("D_DATA_RITIRO", t.dataRitiro);
    set("D_ANNOTAZIONI", t.annotazioni);
}

void giveLinesTheDocument(LineSet& lines, long fattId)
{
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        lines.fields(QStringLiteral("FATT_ID")).setValue(fattId);
    lines.updateBatch();
}

// A new document takes the first free number from its counter on, and the
// counter moves past it. The counter is written first, unchanged, so that
// the transaction holds the database's write lock before it looks for a
// free number; an account without its counter in the year fails as a
// missing record.
std::optional<Refusal> numberNewDocument(const DocumentRecord& d, const NumberingKey& key, vb::Date date,
                                         ado::Recordset& rs, LineSet& lines, long& fattId, long& numero)
{
    const QString column = counterColumn(d.tipo);
    const QString where = QStringLiteral(" FROM NUMERAZIONE WHERE ANNO=? AND CONTO_ID=?");
    if (core::executeBound(QStringLiteral("UPDATE NUMERAZIONE SET %1=%1 WHERE ANNO=? AND CONTO_ID=?").arg(column),
                           std::vector<vb::Variant>{key.anno, d.conto})
        == 0)
        vb::raise(vb::ErrNo::NoCurrentRecord);
    numero = firstFreeNumber(key, core::valueBound(QStringLiteral("SELECT TOP 1 %1").arg(column) + where,
                                                   {key.anno, d.conto})
                                      .toLong());
    const QString refusal = dateOrderRefusal(key, numero, date, 0);
    if (!refusal.isEmpty())
        return Refusal{refusal, QStringLiteral("Alert")};
    rs.fields(QStringLiteral("FATT_NUM")).setValue(numero);
    rs.update();
    fattId = rs.fields(QStringLiteral("FATT_ID")).value().toLong();
    core::executeBound(QStringLiteral("UPDATE NUMERAZIONE SET %1=? WHERE ANNO=? AND CONTO_ID=?").arg(column),
                       {numero + 1, key.anno, d.conto});
    giveLinesTheDocument(lines, fattId);
    return std::nullopt;
}

// A changed document keeps its number, which must stay unique and in date order.
std::optional<Refusal> checkChangedDocument(const NumberingKey& key, vb::Date date, long numero, long fattId)
{
    if (numberTaken(key, numero, fattId))
        return Refusal{QStringLiteral("Esiste un altro documento corrispondente ai dati inseriti."), QStringLiteral("Alert")};
    const QString refusal = dateOrderRefusal(key, numero, date, fattId);
    if (!refusal.isEmpty())
        return Refusal{refusal, QStringLiteral("Alert")};
    return std::nullopt;
}

// The stored row is locked and the record never saw it so: read inside the
// save's transaction, so that no lock comes between the check and the write.
// The documents linked to fattId, which keep its date in their links.
QList<long> linkedDocuments(long fattId)
{
    QList<long> ids;
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT DOC_ID2 FROM DOCTODOC WHERE DOC_ID1=? UNION "
                                                        "SELECT DOC_ID1 FROM DOCTODOC WHERE DOC_ID2=?"),
                                         {vb::Variant(fattId), vb::Variant(fattId)});
    for (; !rs.eof(); rs.moveNext())
        ids.append(rs.fields(0).value().toLong());
    return ids;
}

// The documents that carry the refund of the credit note noteId.
QList<long> refundCarriers(long noteId)
{
    QList<long> ids;
    ado::Recordset rs =
        core::queryBound(QStringLiteral("SELECT DISTINCT FATT_ID FROM PAGAMENTI WHERE NC_ID=?"), {vb::Variant(noteId)});
    for (; !rs.eof(); rs.moveNext())
        ids.append(rs.fields(0).value().toLong());
    return ids;
}

bool lockedSinceSeen(const DocumentRecord& d)
{
    if (d.lockSeen)
        return false;
    const vb::Variant stored =
        core::valueBound(QStringLiteral("SELECT BLOCCATA FROM FATTURE WHERE FATT_ID=?"), {vb::Variant(d.fattId)});
    return !ModGenerale::IsBlank(stored) && stored.toBool();
}

} // namespace

ShownTotals shownTotals(const LineSet& lines)
{
    ShownTotals shown;
    try {
        // Totals beyond the currency range show as empty boxes.
        if (const std::optional<DocumentTotals> totals = totalsInRange(lines)) {
            shown.total = core::amountText(totals->total());
            shown.taxable = core::amountText(totals->taxable);
            shown.vat = core::amountText(totals->vat);
        }
    } catch (const vb::Error&) {
        shown.computed = false;
    }
    return shown;
}

std::optional<Refusal> refusalBeforeSave(const DocumentRecord& document, const LineSet& lines)
{
    const ShownTotals totals = shownTotals(lines);
    if (!totals.computed)
        return Refusal{QStringLiteral("Impossibile calcolare i totali del documento. "
                                      "Modificare una o più righe di dettaglio."),
                       SaveTitle};
    if (!ModGenerale::IsCurrency(totals.total))
        return Refusal{QStringLiteral("Il totale del documento è troppo alto. Modificare una o più righe di dettaglio."),
                       SaveTitle};
    if (ModGenerale::IsBlank(document.date))
        return Refusal{QStringLiteral("Inserire la data del documento."), SaveTitle};
    for (const auto& [rule, text] : {std::pair{core::paymentTermRule(), document.modPagId},
                                     std::pair{core::deliveryTermRule(), document.tipo == QLatin1String("O")
                                                                       ? document.consegnaId : QString()}})
        if (const core::NumberReading code = core::readNumber(rule, text); code.refused())
            return Refusal{code.refusal, SaveTitle};
    return std::nullopt;
}

QString saveTitle()
{
    return SaveTitle;
}

bool yearExists(long anno)
{
    return exists(QStringLiteral("SELECT TOP 1 ANNO FROM NUMERAZIONE WHERE ANNO=?"), {anno});
}

void createYear(long anno, const QString& tipo, long start)
{
    if (!levelgate::mayChangeData())
        vb::raise(vb::ErrNo::PermissionDenied);
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Nuovo anno"), {QStringLiteral("CONTI_FATTURAZIONE"), QStringLiteral("NUMERAZIONE")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    ModApertura::InsertConti(anno);
    ModApertura::InsertNuovoAnnoNumerazione(anno);
    if (start > 0)
        core::executeBound(QStringLiteral("UPDATE NUMERAZIONE SET %1=? WHERE ANNO=?").arg(counterColumn(tipo)),
                           {start, anno});
    transaction.commit();
}

RefundInstalments refundInstalmentsOf(long fattId)
{
    RefundInstalments refund;
    refund.exist = exists(QStringLiteral("SELECT TOP 1 PAG_ID FROM PAGAMENTI WHERE NC_ID=?"), {fattId});
    refund.paid = refund.exist
        && exists(QStringLiteral("SELECT TOP 1 PAG_ID FROM PAGAMENTI WHERE NC_ID=? AND PAGATO"), {fattId});
    return refund;
}

SaveOutcome saveDocument(const DocumentRecord& document, LineSet& lines)
{
    if (!levelgate::mayChangeData())
        return {{}, Refusal{QStringLiteral("Utente non autorizzato"), QStringLiteral("Alert")}};
    if (std::optional<Refusal> refusal = refusalBeforeSave(document, lines))
        return {{}, std::move(refusal)};
    // The totals of the lines this save stores, whatever the window shows.
    const ShownTotals totals = shownTotals(lines);
    const vb::Currency total = core::roundToCents(vb::Variant(totals.total));
    const vb::Date date = vb::DateValue(document.date.toDate());
    const NumberingKey key{document.tipo, document.conto, vb::Year(date)};

    const core::RunningChange running(
        core::DataChange::document(QStringLiteral("U"), document.fattId, SaveTitle)
            .writing({QStringLiteral("FATTURE"), QStringLiteral("DETT_FATTURE"), QStringLiteral("NUMERAZIONE"),
                      QStringLiteral("DOCTODOC"), QStringLiteral("PAGAMENTI")}));
    core::TransactionScope save(ModGlobali::Connessione);
    if (const QString refusal = ModApertura::RifiutoContoDellAnno(key.anno, document.conto); !refusal.isEmpty())
        return {{}, Refusal{refusal, SaveTitle}};
    if (document.mode == SaveMode::Modify && lockedSinceSeen(document))
        return {{}, {}, true};
    QList<long> alsoWritten;
    if (document.updateRefund) {
        alsoWritten = refundCarriers(document.fattId);
        // The refund is the note's total as a negative number.
        core::executeBound(QStringLiteral("UPDATE PAGAMENTI SET IMPORTO_SCAD=? WHERE NC_ID=?"),
                           {vb::Variant(ModDocumenti::ImportoRimborso(total.toDouble()).toDouble()),
                            vb::Variant(document.fattId)});
    }
    const long stored = document.mode == SaveMode::Insert ? 0 : document.fattId;
    ado::Recordset rs =
        core::queryBound(QStringLiteral("SELECT * FROM FATTURE WHERE TIPO=? AND CONTO_ID=? AND FATT_ID=?"),
                         {document.tipo, document.conto, stored}, ado::adLockOptimistic);
    long fattId = stored;
    if (document.mode == SaveMode::Insert) {
        rs.addNew();
        writeHeader(document, totals, date, rs);
        long numero = 0;
        if (std::optional<Refusal> refusal = numberNewDocument(document, key, date, rs, lines, fattId, numero))
            return {{}, std::move(refusal)};
        rs.close();
        // A new document has neither links nor instalments yet: it stands
        // unpaid, as written, with the lock it was saved with.
        save.commit();
        return {SavedDocument{fattId, numero, date, QStringLiteral("N"), document.bloccata, {}}, {}};
    }
    writeHeader(document, totals, date, rs);
    rs.update();
    giveLinesTheDocument(lines, fattId);
    if (std::optional<Refusal> refusal =
            checkChangedDocument(key, date, rs.fields(QStringLiteral("FATT_NUM")).value().toLong(), fattId))
        return {{}, std::move(refusal)};
    rs.close();
    for (long linked : linkedDocuments(fattId))
        if (!alsoWritten.contains(linked))
            alsoWritten.append(linked);
    core::executeBound(QStringLiteral("UPDATE DOCTODOC SET DOC_DATA1=? WHERE DOC_ID1=?"), {date, fattId});
    core::executeBound(QStringLiteral("UPDATE DOCTODOC SET DOC_DATA2=? WHERE DOC_ID2=?"), {date, fattId});
    if (!ModPagamenti::AggiornaStatoPag(fattId, ModPagamenti::MovCassa::Entrate))
        return {};
    ado::Recordset after =
        core::queryBound(QStringLiteral("SELECT FATT_NUM, STATO_PAG, BLOCCATA FROM FATTURE WHERE FATT_ID=?"), {fattId});
    SavedDocument saved{fattId,
                        after.fields(0).value().toLong(),
                        date,
                        after.fields(1).value().toString(),
                        after.fields(2).value().toBool(),
                        alsoWritten};
    after.close();
    save.commit();
    return {std::move(saved), {}};
}

} // namespace documents
