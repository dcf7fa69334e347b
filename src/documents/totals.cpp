/*
 * Computes a document's VAT breakdown and totals from its lines. Amounts and rates are copied out
 * through a clone, core::documentTotals does the arithmetic, and its groups are then merged into
 * the window's fixed rows. totalsInRange wraps this and turns an overflow into an empty result.
 */
#include "documents/totals.h"

#include "core/amounts.h"
#include "core/documenttotals.h"
#include "core/sqlliterals.h"
#include "core/vatrates.h"
#include "platform/vb/error.h"

#include <map>
#include <vector>

namespace documents {

std::optional<double> countedRate(const vb::Variant& iva)
{
    const std::optional<vb::Currency> rate = core::carriedRate(iva);
    return rate ? std::optional(rate->toDouble()) : std::nullopt;
}

DocumentTotals computeTotals(const LineSet& lines)
{
    DocumentTotals totals;
    if (lines.recordCount() < 1)
        return totals;
    std::vector<core::LineAmount> amounts;
    amounts.reserve(std::size_t(lines.recordCount()));
    LineSet cursor = lines.clone();
    // Taken once from the clone, these fields read whichever row its cursor is on.
    const ado::Field importo = cursor.fields(QStringLiteral("IMPORTO"));
    const ado::Field ivaField = cursor.fields(QStringLiteral("IVA"));
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext())
        amounts.push_back({importo.value(), ivaField.value()});
    const core::DocumentTotals computed = core::documentTotals(amounts);
    // Rate -> row; the zero-rate codes all go under rate 0, which sorts first.
    std::map<double, VatRow> byRate;
    for (const core::VatGroup& group : computed.groups) {
        const auto [entry, added] = byRate.try_emplace(group.rate);
        VatRow& row = entry->second;
        if (added)
            row.rate = core::rateText(vb::Currency::fromDouble(group.rate));
        // Groups under the same key add up: two zero-rate groups of 100 and 50 become one row of
        // 150.
        row.amount = row.amount + group.amount;
        row.vat = row.vat + group.vat;
    }
    // Checked before the copy below, which would otherwise write past the end of the array.
    if (byRate.size() > std::size_t(DocumentTotals::MaxRates))
        vb::raise(vb::ErrNo::SubscriptOutOfRange);
    std::size_t index = 0;
    for (const auto& entry : byRate)
        totals.rows[index++] = entry.second;
    totals.exempt = computed.exempt;
    totals.taxable = computed.taxable;
    totals.vat = computed.vat;
    return totals;
}

std::optional<DocumentTotals> totalsInRange(const LineSet& lines)
{
    try {
        const DocumentTotals totals = computeTotals(lines);
        (void)totals.total();   // the sum itself must be an amount too
        return totals;
    } catch (const vb::Error& error) {
        // Only an overflow means no total; the error for too many rates passes on to the caller.
        if (error.number != vb::ErrNo::Overflow)
            throw;
        return std::nullopt;
    }
}

} // namespace documents
