/*
 * Checks, writes, reads and deletes DOC_ENTRATA rows and keeps each document's attached files in
 * step with its row. A save runs its refusals and the duplicate question first, then writes the
 * row, recomputes the payment state and moves the files inside one transaction, committing last. A
 * deletion works the other way round for files: it notes the moves, commits, and then touches the
 * folders. Both depend on the attachment key read before the row changes, because the old place
 * cannot be worked out from the row afterwards. Saving reports its failures and returns 0, while
 * loading, listing and deleting let errors reach the caller.
 */
#include "incoming/incomingdocument.h"

#include "core/amounts.h"
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/paymentstate.h"
#include "core/numberingsetup.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/transactionscope.h"
#include "core/attachments.h"
#include "platform/ado/recordset.h"
#include "platform/os/files.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <functional>

namespace incoming {

namespace {

// A document's files that cannot follow its new number, date, account or
// supplier: the folders they stay in.
QString filesNotMoved(const std::vector<PlaceMove>& moves)
{
    QStringList folders;
    // Several moves can start from one folder, so each folder is named once: moves from A, A and B
    // give two lines.
    for (const PlaceMove& move : moves)
        if (!folders.contains(move.from.folder))
            folders << move.from.folder;
    return QStringLiteral("Impossibile spostare i file allegati del documento in entrata dalla cartella:") + vb::vbCrLf
           + folders.join(vb::vbCrLf) + vb::vbCrLf + QStringLiteral("Il documento non è stato salvato.");
}

QString textOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

vb::Currency moneyOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    // A blank column counts as zero. Rounding comes before any arithmetic, so a stored double such
    // as 36.5999999 enters the subtractions in loadDocument as 36.60.
    return ModGenerale::IsBlank(value) ? vb::Currency() : core::roundToCents(value.toDouble());
}

bool flagOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    return !ModGenerale::IsBlank(value) && value.toBool();
}

// The payment code as its column takes it: Null for none, a whole number, or
// nothing at all when its rule refuses the code.
std::optional<vb::Variant> paymentCode(const QString& code)
{
    // The two empty results differ: no optional means the code was refused and the save must stop,
    // while a Null variant is a valid "no payment code" that goes into the column.
    const core::NumberReading reading = core::readNumber(core::paymentTermRule(), code);
    if (reading.refused())
        return std::nullopt;
    return reading.value ? vb::Variant(long(*reading.value)) : vb::Variant::null();
}

// Fills every column saveDocument stores except FATT_ID, which it reads back after the update. The
// caller must have positioned rs on the row or called addNew, and must still call update.
void writeColumns(const IncomingDocument& d, ado::Recordset& rs, const vb::Variant& modPag)
{
    const auto set = [&rs](const char* field, const vb::Variant& value) {
        rs.fields(QString::fromLatin1(field)).setValue(value);
    };
    // The time of day is dropped once here, so DATA_FATT and ANNO come from the same day.
    const vb::Date day = vb::DateValue(d.data);
    set("TIPO", d.tipo.left(1));
    set("CONTO_ID", d.conto);
    set("FATT_NUM", d.numero);
    set("DATA_FATT", day);
    set("ANNO", vb::Variant::integer(std::int16_t(vb::Year(day))));
    documents::writeParty(d.supplier, rs, QString());
    set("SOSPESA", d.sospesa);
    set("BLOCCATA", d.bloccata);
    // The two VAT columns take the sums of both parts: 100 deductible and 20 non-deductible store
    // IMPONIBILE_IVA 120 and IMP_NON_DETR 20. loadDocument undoes this, so the two must change
    // together.
    const Amounts& a = d.amounts;
    set("IMP_NON_DETR", a.imponibileNonDetr.toDouble());
    set("IVA_NON_DETR", a.ivaNonDetr.toDouble());
    set("NON_IMPONIBILE", a.nonImponibile.toDouble());
    set("ESENTE", a.esente.toDouble());
    set("ALTRO_NON_IMP", a.altro.toDouble());
    set("IMPONIBILE_IVA", a.totImponibili().toDouble());
    set("IMP_IVA", a.totIva().toDouble());
    set("TOT_FATT", a.total().toDouble());
    set("MODPAG_ID", modPag);
    set("DESCR_PAG", d.descrPag.isNull() ? QStringLiteral("") : d.descrPag);
    set("NOTE", d.note.isNull() ? QStringLiteral("") : d.note);
    set("STATO_PAG", QStringLiteral("N"));
}

// The day after day, the end of a search for one day's rows.
vb::Date dayAfter(vb::Date day)
{
    // Searches use day <= DATA_FATT < dayAfter(day), so a row stored with a time of day still
    // matches its day.
    return vb::Date(vb::DateValue(day).serial + 1);
}

} // namespace

const QString duplicateQuestion =
    QStringLiteral("Esiste già un documento di questo fornitore con lo stesso numero e la stessa data. Salvare comunque?");

// A stored document is first compared with its own row, then with the others. If document 7 keeps
// its supplier, number and day and only its notes change, the answer is false even when document 9
// has the same three values.
bool repeatsAnotherDocument(const IncomingDocument& document)
{
    // Without a supplier there is nobody to have sent a second document, so the database is not
    // asked.
    if (document.supplier.ANA_ID < 1)
        return false;
    const vb::Date day = vb::DateValue(document.data);
    if (document.id >= 1) {
        // A stored document that already had them was agreed to when saved.
        const ado::Recordset rs = core::queryBound(
            QStringLiteral("SELECT ANA_ID FROM DOC_ENTRATA WHERE FATT_ID=? AND ANA_ID=? AND FATT_NUM=? "
                           "AND DATA_FATT >= ? AND DATA_FATT < ?"),
            {document.id, document.supplier.ANA_ID, document.numero, day, dayAfter(day)});
        if (!rs.eof())
            return false;
    }
    // For a new document the id is 0, so the exclusion of its own row leaves out no stored
    // document.
    const ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT FATT_ID FROM DOC_ENTRATA WHERE FATT_ID<>? AND ANA_ID=? AND FATT_NUM=? "
                       "AND DATA_FATT >= ? AND DATA_FATT < ?"),
        {document.id, document.supplier.ANA_ID, document.numero, day, dayAfter(day)});
    return !rs.eof();
}

namespace {
} // namespace

std::optional<IncomingDocument> loadDocument(long fattId)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT * FROM DOC_ENTRATA WHERE FATT_ID=?"), {fattId});
    if (rs.eof())
        return std::nullopt;
    IncomingDocument d;
    d.id = fattId;
    d.tipo = textOf(rs, "TIPO");
    d.conto = textOf(rs, "CONTO_ID");
    d.numero = textOf(rs, "FATT_NUM");
    const vb::Variant date = rs.fields(QStringLiteral("DATA_FATT")).value();
    // A blank date loads as a default vb::Date instead of failing in the conversion.
    d.data = ModGenerale::IsBlank(date) ? vb::Date() : vb::DateValue(date.toDate());
    documents::readParty(d.supplier, rs, QString());
    d.sospesa = flagOf(rs, "SOSPESA");
    d.bloccata = flagOf(rs, "BLOCCATA");
    Amounts& a = d.amounts;
    a.imponibileNonDetr = moneyOf(rs, "IMP_NON_DETR");
    a.ivaNonDetr = moneyOf(rs, "IVA_NON_DETR");
    // The non-deductible parts must be read before these two lines, which subtract them from the
    // stored sums: 120 less 20 gives back 100.
    a.imponibile = moneyOf(rs, "IMPONIBILE_IVA") - a.imponibileNonDetr;
    a.iva = moneyOf(rs, "IMP_IVA") - a.ivaNonDetr;
    a.nonImponibile = moneyOf(rs, "NON_IMPONIBILE");
    a.esente = moneyOf(rs, "ESENTE");
    a.altro = moneyOf(rs, "ALTRO_NON_IMP");
    // Taken from the column and not recomputed, so it can differ from amounts.total();
    // writeColumns stores the computed total, not this one.
    d.storedTotal = moneyOf(rs, "TOT_FATT");
    d.modPagId = textOf(rs, "MODPAG_ID");
    d.descrPag = textOf(rs, "DESCR_PAG");
    d.note = textOf(rs, "NOTE");
    return d;
}

vb::Date newDocumentDate(vb::Date today, long annoMin, long annoMax)
{
    vb::Date day = vb::DateValue(today);
    // The lower bound is applied first, so the upper one wins if they conflict. With today 10
    // March 2025, annoMin 2026 gives 1 January 2026, and annoMax 2024 gives 31 December 2024.
    if (annoMin > 0)
        day = std::max(day, vb::DateSerial(int(annoMin), 1, 1));
    if (annoMax > 0)
        day = std::min(day, vb::DateSerial(int(annoMax), 12, 31));
    return day;
}

long saveDocument(const IncomingDocument& document, const QString& attachmentsFolder,
                  const std::function<bool(const QString&)>& agree)
{
    if (!levelgate::allowChange())
        return 0;
    if (document.numero.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Inserire il numero del documento."));
        return 0;
    }
    const std::optional<vb::Variant> modPag = paymentCode(document.modPagId);
    if (!modPag) {
        ModDocumenti::MsgErrore(core::readNumber(core::paymentTermRule(), document.modPagId).refusal);
        return 0;
    }
    // A non-empty text is the refusal to show. A check that fails to run also ends the save,
    // through the result of guarded.
    QString wrongAccount;
    if (!core::guarded(QStringLiteral("frmDocEntrata_Salva"),
                       [&] { wrongAccount = ModApertura::RifiutoContoDellAnno(vb::Year(document.data), document.conto); }))
        return 0;
    if (!wrongAccount.isEmpty()) {
        ModDocumenti::MsgErrore(wrongAccount);
        return 0;
    }
    // Starts false so that a failed look-up counts as no agreement. The question is put only when
    // the document repeats another, and an empty agree is never called.
    bool agreed = false;
    core::guarded(QStringLiteral("frmDocEntrata_Salva"),
                  [&] { agreed = !repeatsAnotherDocument(document) || (agree && agree(duplicateQuestion)); });
    if (!agreed)
        return 0;
    long saved = 0;
    core::guarded(QStringLiteral("frmDocEntrata_Salva"), [&] {
        // Files are settled before the old key is read, so the moves worked out below start from a
        // settled state.
        settleMoves(attachmentsFolder);
        bool filesMoved = false;
        try {
            const core::RunningChange running(core::DataChange::writes(
                QStringLiteral("Salva documento"), {QStringLiteral("DOC_ENTRATA"), QStringLiteral("PAGAMENTI")}));
            // Declared inside the try, so it is destroyed before the catch below runs and
            // settleMoves there sees the row as rolled back. It is also destroyed before running,
            // which was built first.
            core::TransactionScope transaction(ModGlobali::Connessione);
            // Must be read before the update overwrites the row; a new document has no earlier
            // place.
            const std::optional<AttachmentKey> before =
                document.id >= 1 ? attachmentKeyOf(document.id) : std::optional<AttachmentKey>();
            ado::Recordset rs = core::queryBound(QStringLiteral("SELECT * FROM DOC_ENTRATA WHERE FATT_ID=?"),
                                                 {document.id}, ado::adLockOptimistic);
            // The test is on the row and not on the id: an id whose row no longer exists is also
            // saved as a new row, and its FATT_ID is read back below.
            if (rs.eof())
                rs.addNew();
            writeColumns(document, rs, *modPag);
            rs.update();
            const long fattId = rs.fields(QStringLiteral("FATT_ID")).value().toLong();
            rs.close();
            // writeColumns has just set STATO_PAG to "N", so the state has to be recomputed before
            // the commit. Returning here leaves the transaction uncommitted and saved at 0.
            if (!ModPagamenti::AggiornaStatoPag(fattId, ModPagamenti::MovCassa::Uscite))
                return;
            // The files follow the row, or the row stays as it was: a folder
            // gone or not writable since it was chosen is told in words.
            const std::vector<PlaceMove> moves = movesAfterWrite(attachmentsFolder, fattId, before);
            try {
                moveWrittenDown(fattId, attachmentsFolder, moves);
            } catch (const vb::Error&) {
                ModDocumenti::MsgErrore(filesNotMoved(moves));
                return;
            }
            // Set before the commit, since a failing commit is the case in which moved files have
            // to go back.
            filesMoved = !moves.empty();
            transaction.commit();
            // From here the row is stored. If forgetMove fails, saved is no longer 0, so the files
            // stay in their new place and the id is still returned.
            saved = fattId;
            forgetMove(fattId, attachmentsFolder);
        } catch (...) {
            // A commit that fails leaves the row as it was, rolled back by
            // now: the files it moved go back where the row finds them.
            if (filesMoved && saved == 0)
                core::skipFailure([&] { settleMoves(attachmentsFolder); });
            throw;
        }
    });
    return saved;
}

QStringList filesOf(long fattId, const QString& attachmentsFolder)
{
    settleMoves(attachmentsFolder);
    const std::optional<AttachmentPlace> place = placeOfDocument(attachmentsFolder, fattId);
    return place ? attachedFiles(*place) : QStringList();
}

void deleteDocument(long fattId, const QString& attachmentsFolder, bool removeFiles)
{
    settleMoves(attachmentsFolder);
    // Key, place and file names are all collected while the row exists, because they are found
    // through it.
    const std::optional<AttachmentKey> before = attachmentKeyOf(fattId);
    const std::optional<AttachmentPlace> place = placeOfDocument(attachmentsFolder, fattId);
    const QStringList files = removeFiles && place ? attachedFiles(*place) : QStringList();
    {
        const core::RunningChange running(core::DataChange::writes(
            QStringLiteral("Elimina documento"), {QStringLiteral("PAGAMENTI"), QStringLiteral("DOC_ENTRATA")}));
        core::TransactionScope transaction(ModGlobali::Connessione);
        // Payments go before the document they refer to. The MOV_CASSA condition spares rows that
        // have the same FATT_ID but belong to another kind of movement.
        core::executeBound(QStringLiteral("DELETE FROM PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA=?"),
                           {vb::Variant(fattId), vb::Variant(QStringLiteral("U"))});
        core::executeBound(QStringLiteral("DELETE FROM DOC_ENTRATA WHERE FATT_ID=?"), {vb::Variant(fattId)});
        // A document that shared the place with this one takes it over, once
        // the deletion is committed and the files to remove are gone.
        noteMoves(fattId, attachmentsFolder, movesAfterWrite(attachmentsFolder, fattId, before));
        try {
            transaction.commit();
        } catch (const vb::Error&) {
            // The noted moves assume the row is gone; with the deletion not committed they must
            // not be carried out later.
            forgetMove(fattId, attachmentsFolder);
            throw;
        }
    }
    // The block above has ended, so the deletion is committed before a file is removed. Without
    // removeFiles the list is empty.
    if (place)
        removeAttachments(*place, files);
    settleMoves(attachmentsFolder);
}

} // namespace incoming
