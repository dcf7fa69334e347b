#pragma once

#include "documents/lineset.h"

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <QString>
#include <array>
#include <optional>

namespace documents {

// One row of a document's VAT breakdown in its window: the lines of one rate.
struct VatRow {
    QString rate = QStringLiteral("---");   // "20%", "4,5%", "0%" for the zero-rate lines; "---" unused
    vb::Currency amount;                     // the lines' net amounts, to the cent
    vb::Currency vat;                        // their VAT, to the cent
};

// The amounts of a document as its window shows them, from the one
// computation of a document's totals (core::documentTotals): each rate's VAT
// rounded to the cent, the VAT total their sum, the total the taxable and
// exempt amounts plus the VAT.
struct DocumentTotals {
    static constexpr int MaxRates = 4;
    std::array<VatRow, MaxRates> rows;
    vb::Currency exempt;    // lines at a zero rate (0, negative or above 100)
    vb::Currency taxable;   // lines with a rate
    vb::Currency vat;
    vb::Currency total() const { return taxable + vat + exempt; }
};

// The rate under which a line's IVA counts, both in the breakdown and in the
// rule of at most four rates per document: the rate itself, 0 for every
// zero-rate kind (0, negative or above 100), none for a line without a rate,
// which the line editor saves only after telling the user that its amount
// stays out of the document's totals.
std::optional<double> countedRate(const vb::Variant& iva);

// The VAT breakdown and totals of a set of lines (IMPORTO and IVA of each).
// Lines are grouped by their counted rate in ascending order; the zero-rate
// codes share one row "0%", the first, whose amount is the sum of theirs. A line without a rate adds nothing,
// nor does a line without an amount (a free description), and a zero-rate
// line of amount 0 or none opens no row. A fifth rate raises 9. The set's
// cursor and sort are left alone.
DocumentTotals computeTotals(const LineSet& lines);

// The same, or nothing when an amount or a total lies beyond the currency
// range: the boxes then show no total, and the save refuses the document as
// too high. A fifth rate still raises 9.
std::optional<DocumentTotals> totalsInRange(const LineSet& lines);

} // namespace documents
