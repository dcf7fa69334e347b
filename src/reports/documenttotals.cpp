/*
 * Groups document lines by VAT rate in a sorted map, sums them unrounded, and rounds each group
 * once before adding it to the totals.
 */
#include "reports/documenttotals.h"

#include "core/amounts.h"
#include "reports/printconventions.h"

#include <map>

namespace reports {

PrintedTotals printedTotals(const std::vector<LineAmount>& lines)
{
    struct Sum {
        vb::Currency amount;
        vb::Currency vat;
    };
    std::map<double, Sum> byRate;
    for (const LineAmount& line : lines) {
        const vb::Currency amount = line.amount.isNull() || line.amount.isEmpty() ? vb::Currency() : line.amount.toCurrency();
        const double rate = line.rate.isNull() || line.rate.isEmpty() ? 0 : line.rate.toDouble();
        const bool zero = core::isZeroRate(rate);
        if (zero && amount == vb::Currency())
            continue;
        // Whatever isZeroRate accepts shares the key 0, so the test for rate 0 below finds that
        // group.
        Sum& sum = byRate[zero ? 0 : rate];
        sum.amount = sum.amount + amount;
        if (!zero)
            sum.vat = sum.vat + amount * rate / 100;
    }
    PrintedTotals totals;
    for (const auto& [rate, sum] : byRate) {
        // Rounding comes after summing: two lines of 10.02 at 22% give 2.2044 twice, so 4.4088 and
        // 4.41, not 2.20 twice.
        const VatGroup group{rate, roundToCents(sum.amount), roundToCents(sum.vat)};
        totals.groups.push_back(group);
        if (rate == 0)
            totals.exempt = totals.exempt + group.amount;
        else
            totals.taxable = totals.taxable + group.amount;
        totals.vat = totals.vat + group.vat;
    }
    return totals;
}

} // namespace reports
