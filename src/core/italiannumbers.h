#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/variant.h"

#include <QString>
#include <optional>

// Numbers typed in the Italian format, as every number box reads them: an
// optional sign, digits with or without thousands points (a point before a
// group of three digits: "1.000", "1.234.567"), and an optional decimal
// comma ("1.234,56", "0,5", ",5"). With no comma, a single point that
// separates no thousands is the decimal key of the numeric keypad ("1.5",
// "0.500", "12.5" are read as 1,5, 0,5 and 12,5). Blanks around the number
// are ignored. Anything else ("1.5,3", "1,2,3", "12a", a lone sign) is no
// number, so that a box's text either is a number or is refused with a
// message before anything is worked out from it.
namespace core {

std::optional<double> parseItalianNumber(const QString& text);
// The same text read exactly as an amount, for amounts that are compared
// exactly: a number with more decimals than an amount holds (beyond trailing
// zeros) or too large for one is no amount.
std::optional<vb::Currency> parseItalianAmount(const QString& text);
// Money as it is typed in any box that takes money (an instalment, a split,
// a price, an amount): the same text in whole cents. A number with more
// decimals than cents (beyond trailing zeros: "33,405") is no money, so that
// what is typed is kept or refused, never rounded into another amount.
std::optional<vb::Currency> parseItalianMoney(const QString& text);
// How many decimals a number's text has beyond its trailing zeros ("1,50"
// has one, "1.000" none); nothing for a text that is no number.
std::optional<qsizetype> typedDecimals(const QString& text);

// The decimals a document line's quantity may have: the four that the line's
// figures are worked out with (a currency value's), so that price x
// quantity is worked out on the quantity as typed, never on a rounded one.
inline constexpr int QuantityDecimals = 4;
// A quantity as the lines grid and every print show it: with the decimals it
// has, at least two, and points between thousands ("4,444", "2,00",
// "1.000,5" -> "1.000,50"), so that a calculator finds the printed amount
// from the printed price and quantity. A stored value is read on the four
// decimals the line's figures read it on; nothing for a blank value.
QString quantityText(vb::Currency quantity);
QString quantityText(const vb::Variant& quantity);

// An amount as the document windows' boxes show it: "#,##0.00" with Italian
// separators ("1.234,50"), exactly as Format writes it, written straight from
// the cents (Format only for what 64 bits of cents do not hold).
QString amountText(double value);
// A currency amount keeps every cent, as typedAmountText below.
QString amountText(vb::Currency value);
// Any value as Format(value, "#,##0.00") writes it: a number as above,
// anything else (Null, a text) through Format.
QString amountText(const vb::Variant& value);
// An amount a box has read, written back as the box shows it ("#,##0.00",
// half a cent away from zero) from its own four decimals: every cent stays
// as typed, past the fifteen digits Format works on.
QString typedAmountText(vb::Currency value);

} // namespace core
