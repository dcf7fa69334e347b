#pragma once

#include "core/numberboxes.h"
#include "core/parties.h"
#include "documents/lineset.h"
#include "platform/vb/date.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>

// The save of an outgoing document (FATTURE with its DETT_FATTURE lines):
// its checks, its number taken from the year's counters, the lines' batch,
// the dates copied into its links, the refund of a credit note and the
// payment state, all in one transaction. The window fills a record from its
// boxes, asks the user what needs asking, calls saveDocument and shows what
// comes back.
namespace documents {

enum class SaveMode { Insert, Modify };

// What only a transport document (type B) keeps.
struct TransportRecord {
    TypeAnag recipient;       // D_ columns
    TypeAnag carrier;         // V_ columns
    QString mezzo;            // "Vettore", "Cedente", "Cessionario"; empty: the stored one stays
    QString aspetto;
    QString colli;            // as typed; empty: Null
    QString peso;             // as typed; empty: Null
    QString porto;            // "Franco", "Assegnato"; empty: the stored one stays
    vb::Variant dataTrasporto;   // date and time, or Null
    vb::Variant dataRitiro;      // date and time, or Null
    QString annotazioni;
};

// The totals of a document's lines as the window's boxes show them and the
// save stores them.
struct ShownTotals {
    bool computed = true;   // false when the lines' totals could not be computed
    QString total;          // TOT_FATT
    QString taxable;        // IMPONIBILE_IVA
    QString vat;            // IMP_IVA
};

// A document as its window holds it, every value as shown.
struct DocumentRecord {
    SaveMode mode = SaveMode::Insert;
    long fattId = 0;          // the stored row being changed (Modify)
    QString tipo;             // F, N, R, P, B or O
    QString conto;            // CONTO_ID
    vb::Variant date;         // DATA_FATT; blank while never chosen
    TypeAnag holder;
    QString luogoEmiss;       // empty: Null
    bool sospesa = false;
    bool bloccata = false;
    QString riferimento;      // RIFERIMENTO, or D_CAUSALE of a transport document
    QString modPagId;         // as typed; empty: Null, otherwise a whole number
    QString descrPag;
    QString consegnaId;       // orders only; as typed like modPagId
    QString descrConsegna;    // orders only
    TransportRecord transport;   // transport documents only
    // A credit note being changed whose refund instalments the user agreed
    // to bring to the note's new total.
    bool updateRefund = false;
    // The stored row was locked when the window last read or saved it (or
    // the user has since agreed to change it): a lock the save finds that
    // the window never saw stops it.
    bool lockSeen = false;
};

// A save refused with the message the user reads, nothing written.
struct Refusal {
    QString text;
    QString title;
};

// What a save changed, for the window to show without reading it again.
struct SavedDocument {
    long fattId = 0;
    long numero = 0;          // FATT_NUM
    vb::Date date;            // DATA_FATT, no time of day
    QString statoPag;         // "N", "P" or "S"
    bool bloccata = false;    // the payment state may lock the document
    // The other documents whose rows the save wrote: those linked to it,
    // whose links took its date, and those that carry a credit note's
    // refund, which took its new total.
    QList<long> alsoWritten;
};

// A save's end: saved, refused (with its message), stopped because the
// stored document was locked after its window read it, or failed after its
// failure was reported (none of these set).
struct SaveOutcome {
    std::optional<SavedDocument> saved;
    std::optional<Refusal> refusal;
    bool lockedMeanwhile = false;
};

// The totals of a set of lines as the boxes show them (computeTotals); lines
// whose totals cannot be computed give computed false and no message.
ShownTotals shownTotals(const LineSet& lines);

// The refusal of a document whose totals could not be computed from lines
// (more than four rates) or lie beyond the range of money, that has no
// date, or whose payment or delivery code its rule refuses; nothing when it
// may be saved.
std::optional<Refusal> refusalBeforeSave(const DocumentRecord& document, const LineSet& lines);

// The title of the save's messages.
QString saveTitle();

// Whether the year has its counters (NUMERAZIONE).
bool yearExists(long anno);

// Creates the year's accounts and counters in one transaction, the counter
// of type tipo starting at start when start is above 0. Raises on failure,
// leaving nothing.
void createYear(long anno, const QString& tipo, long start);

// The refund instalments (PAGAMENTI.NC_ID) of a credit note.
struct RefundInstalments {
    bool exist = false;
    bool paid = false;   // at least one of them is paid
};
RefundInstalments refundInstalmentsOf(long fattId);

// Saves document with lines in one transaction. A new document takes the
// first free number from its counter on, which then moves past it; a
// changed one keeps its number, which must stay unique. Either way its date
// must lie between those of the documents numbered around it. The totals
// stored (TOT_FATT, IMPONIBILE_IVA, IMP_IVA, a credit note's refund) are
// worked out from the lines stored, never taken from the window. A changed
// document whose stored row is locked while the record has not seen that
// lock (a payment locked it since) is not written: lockedMeanwhile, for the
// window to ask before it changes a locked document. The lines
// take the document's FATT_ID and are written as a batch; the links
// (DOCTODOC) take its date; the payment state is recomputed from its
// instalments. A refusal or a failure leaves the database and the lines as
// they were; errors of the database reach the caller.
SaveOutcome saveDocument(const DocumentRecord& document, LineSet& lines);

} // namespace documents
