#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <cstdint>
#include <optional>

// The amount arithmetic of a document line, on currency values (four
// decimals) rounded to the cent. Rates and percentages are plain numbers of
// per cent. None of them traps errors: a result out of the currency range
// raises vb::Error for the calling handler to report.

namespace core {

// A rate at or below 0 or above 100 is a zero-rate code (the zero rates are
// kept as 1000 + their id): it carries no VAT.
bool isZeroRate(double rate);

// The one rounding of amounts to the cent, for every amount the program
// shows, stores or prints: halves go away from zero, exactly as Format
// "#,##0.00" writes the amount (2,675 -> 2,68; -0,125 -> -0,13). A double is
// read on the fifteen significant digits Format reads, so that 2,365 computed
// as 2,36499999... still rounds up; a currency value is rounded on its exact
// four decimals. (The language's own conversions, CLng and Round, keep their
// half-to-even rule: they are no rounding of amounts.)

// The signed cents of an amount; nothing for a value that is no number or
// whose cents do not fit 64 bits.
std::optional<std::int64_t> centsOf(double amount);
vb::Currency roundToCents(vb::Currency amount);
// Raises 6 (overflow) past the currency range.
vb::Currency roundToCents(double amount);
// 0 for a blank value (Null, Empty, an empty text); a number as above;
// anything else converted as CCur converts it first.
vb::Currency roundToCents(const vb::Variant& amount);

// One of parts equal shares of amount, amount / parts worked out exactly and
// rounded once to the cent by the rule above (200,99 in 200: 1,00; 0,05 in
// 2: 0,03). Raises 11 for no parts.
vb::Currency shareToCents(vb::Currency amount, long parts);

// The VAT at rate per cent of amount, computed exactly on its four decimals
// and then rounded to the cent by the rule above.
vb::Currency vatToCents(vb::Currency amount, double rate);

// The VAT-inclusive amount of a net one, net x (100 + rate) / 100, and the
// net part of a VAT-inclusive one, gross x 100 / (100 + rate), each worked
// out exactly and rounded once to the cent (a unit price's other side).
// netToCents raises 11 at a rate of -100 (6 for an amount of 0).
vb::Currency grossToCents(vb::Currency net, vb::Currency rate);
vb::Currency netToCents(vb::Currency gross, vb::Currency rate);

// The figures of a document line, as the line editor shows them, each
// worked out exactly from the figures shown before it and rounded once to
// the cent by the rule above, so that a calculator confirms every one from
// the others:
struct LineFigures {
    vb::Currency order;      // price x quantity
    vb::Currency discount;   // the order amount x the discount per cent / 100
    vb::Currency taxable;    // the order amount less the discount amount: the
                             // line's amount, stored (IMPORTO), printed and added
    vb::Currency vat;        // the taxable amount's VAT at the rate (lineVat)
    vb::Currency total;      // the taxable amount plus its VAT
};
// 2.253,38 x 4,444 less 19,51% at 22%: 10.014,02, less 1.953,74 (19,51% of
// 10.014,02), 8.060,28, VAT 1.773,26, total 9.833,54. A quantity of 0 or below
// gives no order amount and a discount of 0 or below none; a discount above
// 100 leaves a negative line. Raises 6 when a figure leaves the currency
// range.
LineFigures lineFigures(vb::Currency price, vb::Currency quantity, vb::Currency discount, double rate);

// The VAT of a line's taxable amount at its rate: none for a zero-rate code
// (isZeroRate), otherwise vatToCents. The step of lineFigures that a line
// already stored takes from its stored amount.
vb::Currency lineVat(vb::Currency taxable, double rate);

} // namespace core
