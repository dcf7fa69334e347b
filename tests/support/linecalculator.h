#pragma once

// A document line's figures as a calculator gives them from the figures
// shown before each, worked out here in whole cents, apart from the
// program: the order amount is price x quantity, the discount amount that
// order amount x the percent, the taxable amount the one less the other, the
// VAT the taxable amount's at the rate, the total the two added; each
// rounded once to the cent, a half away from zero.

#include <QString>

#include <ostream>

namespace linecalculator {

using Cents = long long;

// num / den (den > 0), halves away from zero.
inline Cents halfUp(Cents num, Cents den)
{
    return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

struct Figures {
    Cents order = 0;
    Cents discount = 0;
    Cents taxable = 0;
    Cents vat = 0;
    Cents total = 0;
    bool operator==(const Figures&) const = default;
};

inline void PrintTo(const Figures& f, std::ostream* out)
{
    *out << f.order << " - " << f.discount << " = " << f.taxable << " + " << f.vat << " = " << f.total;
}

// A price in cents, a quantity in thousandths, a discount and a rate in
// hundredths of a per cent. No quantity (0 or below) gives no order amount,
// no discount (0 or below) no discount amount, a rate outside 0 to 100 (a
// zero-rate code) no VAT.
inline Figures figures(Cents price, Cents thousandths, Cents discount, Cents rate)
{
    Figures f;
    f.order = thousandths > 0 ? halfUp(price * thousandths, 1000) : 0;
    f.discount = discount > 0 ? halfUp(f.order * discount, 10000) : 0;
    f.taxable = f.order - f.discount;
    f.vat = rate > 0 && rate <= 10000 ? halfUp(f.taxable * rate, 10000) : 0;
    f.total = f.taxable + f.vat;
    return f;
}

// value / 10^places with a decimal comma and no grouping: "1,005", "-0,25".
inline QString decimals(Cents value, int places)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(places + 1, QLatin1Char('0'));
    return (value < 0 ? QStringLiteral("-") : QString()) + digits.left(digits.size() - places) + QLatin1Char(',')
           + digits.right(places);
}

// An amount as the program shows it: 1.234,56, -0,07.
inline QString shown(Cents cents)
{
    QString text = decimals(cents, 2);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const qsizetype firstDigit = cents < 0 ? 1 : 0;
    for (qsizetype at = comma - 3; at > firstDigit; at -= 3)
        text.insert(at, QLatin1Char('.'));
    return text;
}

} // namespace linecalculator
