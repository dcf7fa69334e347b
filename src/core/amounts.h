#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <cstdint>
#include <optional>

// The amount arithmetic of a document line, on currency values (four
// decimals). Rates and percentages are plain numbers of per cent. None of
// them traps errors: a rate of -100 or a result out of the currency range
// raises vb::Error for the calling handler to report.

namespace ModGenerale {

// The net part of a VAT-inclusive amount: amount / ((100 + rate) / 100).
vb::Currency CalcolaImponibile(vb::Currency amount, vb::Currency rate);
// The VAT-inclusive amount of a net one: amount + amount / 100 * rate.
vb::Currency CalcolaLordo(vb::Currency amount, vb::Currency rate);
// The VAT part: of an inclusive amount (amount minus its net part), or of a net one.
vb::Currency CalcolaIva(vb::Currency amount, vb::Currency rate, bool inclusive);
// amount / 100 * percent; 0 when percent is 0 or negative.
vb::Currency CalcolaPercentuale(vb::Currency amount, vb::Currency percent);
// price * quantity; 0 when quantity is 0 or negative.
vb::Currency CalcolaImporto(vb::Currency price, vb::Currency quantity);

} // namespace ModGenerale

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

// The VAT at rate per cent of amount, computed exactly on its four decimals
// and then rounded to the cent by the rule above.
vb::Currency vatToCents(vb::Currency amount, double rate);

// The VAT-inclusive amount of a net one, net x (100 + rate) / 100, and the
// net part of a VAT-inclusive one, gross x 100 / (100 + rate), each worked
// out exactly and rounded once to the cent. netToCents raises 11 at a rate
// of -100 (6 for an amount of 0), as CalcolaImponibile does.
vb::Currency grossToCents(vb::Currency net, vb::Currency rate);
vb::Currency netToCents(vb::Currency gross, vb::Currency rate);

// a times b worked out exactly on their four decimals and rounded once to
// the cent (a price times a summed quantity). Raises 6 past the currency range.
vb::Currency productToCents(vb::Currency a, vb::Currency b);

// The net amount of a document line: price times quantity less discount per
// cent of it, worked out exactly on the three values' four decimals and
// rounded once to the cent by the rule above (24,99 x 1,005 = 25,11495 gives
// 25,11, never 25,1150 and then 25,12). That cent amount is the one the line
// shows, stores, prints and adds. A quantity of 0 or below gives 0 and a
// discount of 0 or below none; a discount above 100 leaves a negative amount.
// Raises 6 when price times quantity or the amount leaves the currency range.
vb::Currency lineAmount(vb::Currency price, vb::Currency quantity, vb::Currency discount);

} // namespace core
