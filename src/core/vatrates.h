#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>

// A VAT rate as the rate table (ALIQUOTE_IVA.IVA), an article and a line
// (DETT_FATTURE.IVA) store it: a figure per cent with the decimals it has
// (6,4), or a zero-rate code (0, negative, or above 100: exempt and the
// like). Wherever a rate is used (a line's amounts, the discount calculator,
// a document's VAT rows, the VAT summary, the prints) it is carried exactly
// as stored, never as a whole number: 6,4 and 6 are two rates.
namespace core {

// The rate per cent that a stored IVA carries: the figure as stored, to the
// ten-thousandth; 0 for a zero-rate code (isZeroRate); nothing for a blank
// (Null, Empty, an empty text).
std::optional<vb::Currency> carriedRate(const vb::Variant& iva);

// A rate as the program writes it with its "%", every decimal it has and no
// other: "6,4%", "22%", "0%".
QString rateText(vb::Currency rate);

} // namespace core
