#pragma once

#include "documents/lineset.h"

#include "platform/vb/variant.h"

#include <QString>
#include <array>
#include <optional>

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

// The rate under which a line's IVA counts, both in the breakdown and in the
// rule of at most four rates per document: the rate itself, 0 for every
// zero-rate kind (0, negative or above 100), none for a line without a rate,
// which the line editor saves only after telling the user that its amount
// stays out of the document's totals.
std::optional<double> countedRate(const vb::Variant& iva);

// The VAT breakdown and totals of a set of lines (IMPORTO and IVA of each).
// Lines are grouped by their counted rate in ascending order; every zero-rate
// line shares one row "0%", the first. A line without a rate adds nothing,
// nor does a line without an amount (a free description), and a zero-rate
// line of amount 0 or none opens no row. A fifth rate raises 9. The set's
// cursor and sort are left alone.
DocumentTotals computeTotals(const LineSet& lines);

} // namespace documents
