#pragma once

#include "core/parties.h"
#include "platform/vb/currency.h"
#include "platform/vb/date.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// An incoming document: what a supplier sent (invoice, fiscal receipt,
// credit note, transport document), recorded as one DOC_ENTRATA row with a
// copy of the supplier's data and its amounts typed per VAT class. It has
// no lines and takes no number from the counters: the number is the
// supplier's.
namespace incoming {

// The amounts typed per VAT class, each as shown (to the cent), and the
// totals made of them. The stored IMPONIBILE_IVA and IMP_IVA hold the
// deductible and the non-deductible parts together.
struct Amounts {
    vb::Currency imponibile;         // deductible taxable amount
    vb::Currency iva;                // deductible VAT
    vb::Currency imponibileNonDetr;  // IMP_NON_DETR
    vb::Currency ivaNonDetr;         // IVA_NON_DETR
    vb::Currency nonImponibile;      // NON_IMPONIBILE
    vb::Currency esente;             // ESENTE
    vb::Currency altro;              // ALTRO_NON_IMP

    vb::Currency totImponibili() const { return imponibile + imponibileNonDetr; }
    vb::Currency totIva() const { return iva + ivaNonDetr; }
    vb::Currency totNonImponibile() const { return nonImponibile + esente + altro; }
    vb::Currency total() const { return totImponibili() + totIva() + totNonImponibile(); }
};

struct IncomingDocument {
    long id = 0;            // FATT_ID; 0 before the first save
    QString tipo;           // "F", "R", "N" or "B"
    QString conto;          // CONTO_ID
    QString numero;         // FATT_NUM, the supplier's number
    vb::Date data;          // DATA_FATT, no time of day
    documents::TypeAnag supplier;
    bool sospesa = false;
    bool bloccata = false;
    Amounts amounts;
    QString modPagId;       // MODPAG_ID as typed; empty for none
    QString descrPag;       // DESCR_PAG, the description as it was when chosen
    QString note;
    vb::Currency storedTotal;  // TOT_FATT as stored (loading only)
};

// The stored document fattId; nothing when there is no such row. The
// deductible amounts are the stored totals less their non-deductible parts.
std::optional<IncomingDocument> loadDocument(long fattId);

// The date a new document starts with: today, brought within the years the
// program keeps counters for (1 January of annoMin to 31 December of
// annoMax; a bound of 0 is no bound).
vb::Date newDocumentDate(vb::Date today, long annoMin, long annoMax);

// The question asked before a document repeats another (repeatsAnotherDocument).
extern const QString duplicateQuestion;

// Whether saving document would give its supplier a second document with
// the same number and date: another stored row has the same supplier
// (ANA_ID, a supplier being set), number and day, and the stored document
// did not have them already.
bool repeatsAnotherDocument(const IncomingDocument& document);

// Saves document into its row (a new row when its id is 0) with its payment
// state recomputed, in one transaction; when the row's supplier, account,
// type, date or number changed, its attached files move with it inside the
// attachments folder, and so do those of the documents that shared a place
// with it (placesOf). The user's level is checked first, and a document
// without number or with a payment code that is no whole number is refused
// with its message. A document that repeats another is saved only when agree,
// asked duplicateQuestion, answers true (no agree: not saved). Returns the
// row's FATT_ID, or 0 when nothing was saved (refused, not agreed, or
// failed and reported); nothing stays half-written.
long saveDocument(const IncomingDocument& document, const QString& attachmentsFolder,
                  const std::function<bool(const QString& question)>& agree = {});

// The names of the files attached to the stored document fattId.
QStringList filesOf(long fattId, const QString& attachmentsFolder);

// Deletes the stored document fattId and its instalments in one
// transaction; a document that shared its files' place takes the place over
// with its own files. When removeFiles, the files the document had go once
// the deletion is committed. Raises vb::Error on failure, the database and
// the files left as they were (the files to remove, as far as they went).
void deleteDocument(long fattId, const QString& attachmentsFolder, bool removeFiles);

} // namespace incoming
