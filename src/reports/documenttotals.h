#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <vector>

// The VAT breakdown printed at the foot of a document, computed from its
// lines with exact amounts and rounded as printed, so that what is printed
// adds up: each rate's VAT is rounded to the cent, the VAT total is the sum
// of the printed rates' VAT, the total the printed taxable amounts plus the
// printed VAT.
namespace reports {

// What the breakdown reads of a line: its net amount and its rate (Null for
// a line without one).
struct LineAmount {
    vb::Variant amount;
    vb::Variant rate;
};

struct VatGroup {
    double rate = 0;        // 0 for the zero-rate group
    vb::Currency amount;    // rounded to the cent
    vb::Currency vat;       // rounded to the cent; 0 for the zero-rate group
};

struct PrintedTotals {
    std::vector<VatGroup> groups;   // ascending rates, the zero-rate group first
    vb::Currency exempt;            // the zero-rate group's amount
    vb::Currency taxable;           // the other groups' amounts
    vb::Currency vat;
    vb::Currency total() const { return exempt + taxable + vat; }
};

// The lines grouped by rate: every zero-rate line with an amount (a negative
// one, a discount, included) shares the zero-rate group; a zero-rate line of
// amount 0 (a description) is left out.
PrintedTotals printedTotals(const std::vector<LineAmount>& lines);

} // namespace reports
