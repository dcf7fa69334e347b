#pragma once

#include "platform/vb/currency.h"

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

} // namespace core
