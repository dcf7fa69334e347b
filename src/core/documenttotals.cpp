/*
 * Adds up the lines by VAT code in a map, which also puts the groups in ascending order, then
 * rounds each group once and sums the rounded figures into the totals.
 */
#include "core/documenttotals.h"

#include "core/amounts.h"
#include "core/sqlliterals.h"

#include <map>

namespace core {

DocumentTotals documentTotals(const std::vector<LineAmount>& lines)
{
    // The exact sum of each code's amounts.
    std::map<double, vb::Currency> byCode;
    for (const LineAmount& line : lines) {
        if (ModGenerale::IsBlank(line.rate))
            continue;
        const double code = line.rate.toDouble();
        const vb::Currency amount = ModGenerale::IsBlank(line.amount) ? vb::Currency() : line.amount.toCurrency();
        if (isZeroRate(code) && amount == vb::Currency())
            continue;
        vb::Currency& sum = byCode[code];
        sum = sum + amount;
    }
    DocumentTotals totals;
    totals.groups.reserve(byCode.size());
    for (const auto& [code, sum] : byCode) {
        const bool zero = isZeroRate(code);
        // VAT is taken from the unrounded sum: 10.2049 at code 22 gives the amount 10.20 and VAT
        // 2.25, while 10.20 would give 2.24. A zero-rate code shows rate 0 but keeps its stored
        // value in code.
        const VatGroup group{zero ? 0 : code, roundToCents(sum), zero ? vb::Currency() : vatToCents(sum, code), code};
        (zero ? totals.exempt : totals.taxable) = (zero ? totals.exempt : totals.taxable) + group.amount;
        totals.vat = totals.vat + group.vat;
        totals.groups.push_back(group);
    }
    return totals;
}

} // namespace core
