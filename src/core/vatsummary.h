#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/date.h"

#include <QString>
#include <vector>

// The VAT position of the business, as the VAT summary window shows it and
// its printed summary prints it: the invoices and credit notes of a month,
// outgoing (FATTURE, the recycle bin left out) and incoming (DOC_ENTRATA),
// and the VAT due, the VAT credit, the credit carried and the amount to pay
// of each month of a year. Receipts, transport documents, quotes and orders
// never count.
//
// An incoming document counts only its deductible VAT (IMP_IVA less
// IVA_NON_DETR): the non-deductible VAT is a cost, not a credit. Its taxable
// amount is the whole IMPONIBILE_IVA. Every figure is rounded to the cent as
// it is shown, and totals add the figures shown.
namespace core::vatsummary {

// The filters of both views.
struct Filter {
    bool uscite = true;    // outgoing documents (month view only)
    bool entrate = true;   // incoming documents (month view only)
    QString conto;         // one account; empty for every account
    int year = 0;
    int month = 0;         // 1 to 12 (month view only)
};

// One document of the month.
struct MonthRow {
    long id = 0;           // FATT_ID in its own table
    QString mov;           // "U" outgoing (FATTURE), "E" incoming (DOC_ENTRATA)
    QString tipo;          // "F" or "N"
    QString conto;
    QString numero;
    vb::Date data;
    vb::Currency imponibile;
    vb::Currency iva;
    vb::Currency totale;          // TOT_FATT
    // The total less the taxable amount and the whole VAT (the
    // non-deductible part included): what the document holds outside VAT.
    vb::Currency nonImponibile;
    // The party's snapshot on the document.
    QString ragioneSociale;
    QString cognome;
    QString nome;

    // The document adds to the VAT due (an outgoing invoice or an incoming
    // credit note); otherwise it is a credit and subtracts.
    bool addsToDue() const;
    // An amount of the document as it counts in the month: as it is when the
    // document adds to the VAT due, with its sign turned when it subtracts.
    // The month's totals add these, and the printed summary prints them.
    vb::Currency counted(vb::Currency amount) const;
};

struct MonthTotals {
    vb::Currency imponibile;   // signed: due minus credit
    vb::Currency iva;
};

// The documents of the filter's month in date order (outgoing before
// incoming on the same day, then by id), from one query.
std::vector<MonthRow> monthRows(const Filter& filter);
// The sums of the rows' counted taxable amounts and VAT.
MonthTotals monthTotals(const std::vector<MonthRow>& rows);

// The lines of an outgoing document of the month added up per VAT code and
// description (IVA and DESCR_IVA). The rows of one code share that code's
// taxable amount and VAT as the document states them (core::vatParts): each
// row but one is its own lines' amount and VAT rounded to the cent, the
// deductible one takes the rest, so that a document's rows add up to its
// VAT. A document without lines gives one row with hasRate false and zero
// amounts; its lines without a rate give one such row with their amount.
struct RateRow {
    long id = 0;             // FATT_ID
    bool hasRate = true;
    double aliquota = 0;     // the rate in per cent, 0 for the zero rates
    QString descrizione;     // DESCR_IVA
    vb::Currency imponibile;
    vb::Currency iva;
};

// The rate rows of the outgoing invoices and credit notes of the filter's
// month (and account), by document id and then by rate, from one query.
std::vector<RateRow> rateRows(const Filter& filter);

// One month of the year.
struct YearRow {
    int month = 0;               // 1 to 12
    vb::Currency due;            // outgoing invoices, incoming credit notes
    vb::Currency credit;         // outgoing credit notes, incoming invoices
    vb::Currency residuo;        // credit carried to the next month
    vb::Currency pagato;         // amount to pay for the month
    long documenti = 0;          // the documents counted in the month
};

struct YearTotals {
    vb::Currency due;
    vb::Currency credit;
    vb::Currency residuo;        // December's residual, not a sum
    vb::Currency pagato;
};

// The twelve months of the filter's year (the documents whose ANNO is the
// year, in the month of their date; the movement ticks do not apply). A
// month's balance is due less credit less the residual carried in: above 0
// it is to pay, otherwise its absolute value is carried. Nothing is carried
// in from the previous year.
std::vector<YearRow> yearRows(const Filter& filter);
YearTotals yearTotals(const std::vector<YearRow>& rows);

} // namespace core::vatsummary
