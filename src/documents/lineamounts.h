#pragma once

#include "core/numberboxes.h"
#include "platform/vb/currency.h"

#include <QString>
#include <optional>

// The amounts of one document line as the line editor shows them. Every
// computation reads its inputs from the field texts, computes in currency,
// writes each result back as text formatted "#,##0.00" and reads that shown
// text in its next step: what the user sees is what the next step and the
// save work with.
namespace documents {

// The amount fields of a line editor, by the names of its text boxes.
struct LineAmounts {
    QString iva;                // the line's rate, "20%"; empty: no rate (computed as 0%)
    QString prezzo;             // net unit price
    QString prezzoLordo;        // gross unit price
    QString importoIva;         // VAT of one unit
    bool ivaInclusa = false;    // the gross price is the one typed
    QString quantita;
    QString sconto;             // discount percent
    QString importoOrdine;      // net price times quantity
    QString importoSconto;
    QString imponibile;         // taxable amount of the line
    QString totaleIva;
    QString importo;            // line total, VAT included
};

// A field's text read as currency by the program's one number reader
// (core::parseItalianNumber: "1.000" is a thousand, "1.5" one and a half),
// a half at the fifth decimal to the even neighbour. Raises 13 for a text
// that is not a number, 6 for one out of the currency range.
vb::Currency readAmount(const QString& text);

// The number boxes of a line editor, each with its rule and its own words
// for what the rule refuses: a price (net or VAT included) whole cents of
// either sign, a quantity the four decimals the figures are worked out with,
// a discount two decimals and no sign (above 100 only the save refuses), a
// rate (shown with its "%") a percent from 0 to 100 with two decimals.
enum class LineBox { Price, GrossPrice, Quantity, Discount, Rate };
core::NumberRule lineBoxRule(LineBox box);
// Why text typed into box is refused, in the box's own words (its rule's
// reading); nothing for a text the box takes, and for an empty one.
std::optional<QString> lineBoxRefusal(LineBox box, const QString& text);
// The text a box shows once the user leaves it with a text it takes: a price
// and a discount "#,##0.00", a quantity as a plain number ("1000", "1,5"), a
// rate as a plain number followed by "%". Empty for an empty text.
QString lineBoxText(LineBox box, const QString& text);
// A quantity or a discount typed with a minus, as the box takes it when the
// user leaves it: its size ("-2" gives "2", "-5" gives "5"); any other text,
// and every text of another box, as it is.
QString lineBoxSize(LineBox box, const QString& text);

// The figure a number box holds, exact to the last decimal its rule keeps:
// what its rule reads, 0 for a blank box. Raises 13 for a text its rule
// refuses, which no computation is to reach.
vb::Currency boxAmount(const core::NumberBox& box);

// A computed value as its field shows it: "#,##0.00", a half rounded away
// from zero.
QString shownAmount(vb::Currency value);

// What a line whose amounts overflow tells the user, in the line editor and
// in the discount calculator it opens.
QString lineTooHighMessage();

// Recomputes the gross (or, VAT included, the net) unit price and the unit
// VAT from the other unit price and the rate. Raises vb::Error (6 for an
// overflow) and stops where it was: the fields already written keep their
// new text. Fields that were empty are emptied again when it completes.
void calcolaPrezzi(LineAmounts& line);

// Recomputes the order amount, the discount amount, the taxable amount, the
// VAT and the total of the line from the net unit price, the quantity, the
// discount and the rate (core::lineFigures: each figure worked out from the
// ones shown before it and rounded once); fails as calcolaPrezzi does, but
// writes none of the five when one of them is out of range.
void calcolaTotali(LineAmounts& line);

} // namespace documents
