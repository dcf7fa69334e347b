#pragma once

#include "documents/lineset.h"

#include <QString>
#include <array>

namespace documents {

// One row of a document's VAT breakdown: the lines of one rate.
struct VatRow {
    QString rate = QStringLiteral("---");   // "20%", "4,5%", "0%" for the zero-rate lines; "---" unused
    double amount = 0;                       // sum of the lines' net amounts
    double vat = 0;                          // sum of the lines' VAT, unrounded
};

// The amounts of a document computed from its lines, unrounded: the window
// rounds each of them only when it shows it, so the VAT total may differ by
// a cent from the sum of the shown rows' VAT.
struct DocumentTotals {
    static constexpr int MaxRates = 4;
    std::array<VatRow, MaxRates> rows;
    double exempt = 0;     // lines at a zero rate (0, negative or above 100)
    double taxable = 0;    // lines with a rate
    double vat = 0;
    double total() const { return taxable + vat + exempt; }
};

// The VAT breakdown and totals of a set of lines (IMPORTO and IVA of each).
// Lines are grouped by their exact rate in ascending order; every zero-rate
// line shares one row "0%", the first, and a zero-rate line of amount 0 is
// left out. A line without an amount raises 94, a fifth rate 9. The set's
// cursor and sort are left alone.
DocumentTotals computeTotals(const LineSet& lines);

} // namespace documents
