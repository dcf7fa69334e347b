#pragma once

#include "core/query.h"
#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <QHash>
#include <QString>
#include <vector>

// A document's VAT groups (the groups of documentTotals, one per VAT code)
// told apart into parts: the VAT summary's rows per rate description, the
// VAT lists' deductible and non-deductible amounts. The parts of a group add
// up to the group's amount and VAT exactly, as the document states them:
// every part is rounded to the cent on its own but one, which takes the rest
// of the group. That one is a deductible part when the group has one, so
// that a non-deductible VAT is always its own lines' VAT rounded half up and
// the deductible VAT the document's less it.
namespace core {

// A line as the parts read it: its amount (IMPORTO), its VAT code (IVA),
// the part of its code it belongs to, and whether its VAT cannot be
// deducted (TIPO_IVA "D").
struct PartLine {
    vb::Variant amount;
    vb::Variant rate;
    QString part;
    bool nonDeductible = false;
};

struct VatPart {
    double code = 0;              // IVA as stored
    double rate = 0;              // the rate per cent; 0 for a zero-rate code
    QString part;                 // as the first of its lines names it
    bool nonDeductible = false;   // its lines' VAT cannot be deducted
    vb::Currency amount;
    vb::Currency vat;
};

// One part per code and part name (told apart without regard to case), by
// ascending code and then name. The lines count as documentTotals counts
// them: a line without a code adds nothing.
std::vector<VatPart> vatParts(const std::vector<PartLine>& lines);

// A line as the VAT lists and the register read it: amount, code and class
// (TIPO_IVA: "I" taxable, "N" non-taxable, "E" exempt, "D" non-deductible,
// anything else or nothing "other").
struct ClassLine {
    vb::Variant amount;
    vb::Variant rate;
    QString kind;
};

// A document's amounts by VAT class, each to the cent: the lines of a class
// added exactly and rounded once; the non-deductible VAT is the sum of the
// non-deductible parts' VAT (vatParts), so that the deductible VAT, the
// document's less it, and it add up to the document's VAT.
struct VatClasses {
    vb::Currency nonImponibile;       // "N"
    vb::Currency esente;              // "E"
    vb::Currency altro;               // other
    vb::Currency imponibileNonDetr;   // "D"
    vb::Currency ivaNonDetr;          // the VAT of the "D" lines
};

VatClasses vatClasses(const std::vector<ClassLine>& lines);

// The classes of each document of lines, a query whose rows are lines:
// FATT_ID, IMPORTO, IVA, TIPO_IVA. A document without lines is missing.
QHash<long, VatClasses> vatClassesOf(const BoundQuery& lines);

} // namespace core
