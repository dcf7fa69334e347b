#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <vector>

// The totals of a document computed from its lines, the one computation the
// document window shows, the save stores (TOT_FATT, IMPONIBILE_IVA,
// IMP_IVA) and the print prints: the lines are grouped by their VAT code,
// each group's amount and VAT are rounded to the cent, the VAT total is the
// sum of the groups' VAT and the total the sum of the groups' amounts and
// VAT, so that every total is the sum of the figures shown above it.
namespace core {

// What the totals read of a line: its net amount (IMPORTO) and its VAT code
// (IVA), either of them blank.
struct LineAmount {
    vb::Variant amount;
    vb::Variant rate;
};

// The lines of one VAT code.
struct VatGroup {
    double rate = 0;        // the rate per cent; 0 for a zero-rate code
    vb::Currency amount;    // the lines' amounts added exactly, rounded to the cent
    vb::Currency vat;       // the exact amount's VAT rounded to the cent; 0 for a zero-rate code
    double code = 0;        // IVA as stored: the rate, or the zero-rate code (0, negative, above 100)
};

struct DocumentTotals {
    std::vector<VatGroup> groups;   // one per VAT code, in ascending order of the code
    vb::Currency exempt;            // the zero-rate groups' amounts
    vb::Currency taxable;           // the other groups' amounts
    vb::Currency vat;               // the groups' VAT
    vb::Currency total() const { return exempt + taxable + vat; }
};

// A line without a VAT code adds nothing (the line editor tells the user
// that its amount stays out of the totals); a blank amount counts as 0; a
// zero-rate line of amount 0 (a description) opens no group, a rated one
// does. Every other line, a negative one (a discount) included, adds its
// amount to its code's group. Raises 6 past the currency range.
DocumentTotals documentTotals(const std::vector<LineAmount>& lines);

} // namespace core
