#pragma once

#include "core/numberboxes.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>

// The VAT rate of a line: the rate box offers the rows of ALIQUOTE_IVA (text
// DESCRIZIONE, value IVA) and also takes a typed number; the line's rate is
// kept as text, a number followed by "%" ("20%", "6,4%"), or empty for no
// rate. A rate keeps every decimal it is stored with (core::carriedRate).
namespace documents {

// The line's rate that a rate row of the rate box gives: its IVA exactly as
// the table stores it, with its "%" ("6,4%"); "0%" for the zero-rate kinds
// (exempt and the like), which the table keeps above 100, and for a blank.
QString rateItemValue(const vb::Variant& iva);

// The rate a stored line was saved with: its figure (IVA as stored, with its
// "%"; empty for a line saved without a rate), the rate box's text
// (DESCR_IVA) and its kind (TIPO_IVA). The line keeps it whatever the rate
// table says since (a figure changed, a description renamed, a row gone)
// until the user picks or types another rate.
struct HeldRate {
    QString rate;
    QString description;
    QString kind;
};
HeldRate storedRate(const vb::Variant& iva, const vb::Variant& description, const vb::Variant& kind);

// The rate a line is worked out with, as the line editor keeps it ("20%"):
// the rate box's, or one loaded with an article or a line as it was stored.
core::NumberRule lineRateRule();

// The line's rate once the box is filled for a loaded article or line: the
// selected item's rate (rateItemValue); else the number the box's text
// holds, read by lineRateRule ("22%" and "22" give 22), otherwise 0; empty
// for an empty box. A rate gets its "%".
QString loadedRateText(const std::optional<QString>& selectedRate, const QString& boxText);

// A text typed into the rate box, not one of its items, read by the rate
// box's rule (documents::lineBoxRule): refused, with its message, when it is
// no number, has more decimals than a rate keeps, or lies outside 0 to 100
// (a "%" after the number left out); otherwise the text the box shows from
// then on: the number as read, with its "%" ("21" becomes "21%", "4.5"
// "4,5%"). An empty box is no rate, and is taken.
struct TypedRate {
    std::optional<QString> refusal;
    QString boxText;
};
TypedRate checkTypedRate(const QString& boxText);

// The line's rate from the box: the selected item's rate; else the typed
// number (the text less a trailing "%"), 0 for a text that is no number;
// empty for an empty box. A rate below 0 or above 100 becomes 0.
QString lineRateText(const std::optional<QString>& selectedRate, const QString& boxText);

} // namespace documents
