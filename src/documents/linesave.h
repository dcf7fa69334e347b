#pragma once

#include "documents/lineset.h"

#include <QString>

// Writing one line into its document's set of lines.
namespace documents {

// A line as the line editor's boxes hold it, every value as shown.
struct LineRecord {
    QString artId;
    QString alias;         // empty: Null
    QString descrizione;   // a TAB is written as a blank
    QString iva;           // the line's rate, "20%"; empty: no rate (IVA and DESCR_IVA Null)
    QString descrIva;      // the rate box's text
    QString tipoIva;       // empty: Null
    QString prezzo;        // net unit price; empty: Null
    QString quantita;      // empty: QUANTITA and IMPORTO Null
    QString sconto;        // empty: Null
    QString imponibile;    // the taxable amount, written as IMPORTO
};

// The number of a new line: the highest NRIGA among the lines plus 1, 1 for
// a document without lines (TrovaNriga).
long TrovaNriga(const LineSet& lines);

// The set carries at most four distinct VAT rates (ControllaNumAliquote).
// Lines without a rate do not count, every zero-rate kind counts as the one
// rate 0.
bool ControllaNumAliquote(const LineSet& lines);

// Whether the set still carries at most four rates once line nriga (a new
// line when below 1) takes the rate text iva.
bool fitsFourRates(const LineSet& lines, long nriga, const QString& iva);

// Moves to line nriga; raises "Impossibile trovare il valore dati"
// (-2147221503) when the set has no such line.
void findLine(LineSet& lines, long nriga);

// Writes record as line nriga, or as a new line numbered by TrovaNriga when
// nriga is below 1, and returns the line's number. Every value is converted
// before the set is touched, and a write that fails is undone, so the set
// is either fully written or as it was; errors reach the caller (13 for a
// number box whose text is no number).
long writeLine(LineSet& lines, long nriga, const LineRecord& record);

// The description as it is saved: every TAB a blank.
QString savedDescription(const QString& text);

} // namespace documents
