#include "documents/totals.h"

#include "core/amounts.h"
#include "core/sqlliterals.h"
#include "platform/vb/error.h"

#include <map>

namespace documents {

std::optional<double> countedRate(const vb::Variant& iva)
{
    if (ModGenerale::IsBlank(iva))
        return std::nullopt;
    const double rate = iva.toDouble();
    return core::isZeroRate(rate) ? 0 : rate;
}

DocumentTotals computeTotals(const LineSet& lines)
{
    DocumentTotals totals;
    if (lines.recordCount() < 1)
        return totals;
    // Rate -> row; the zero-rate lines all go under rate 0, which sorts first.
    std::map<double, VatRow> byRate;
    LineSet cursor = lines.clone();
    const ado::Field importo = cursor.fields(QStringLiteral("IMPORTO"));
    const ado::Field ivaField = cursor.fields(QStringLiteral("IVA"));
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext()) {
        const std::optional<double> counted = countedRate(ivaField.value());
        if (!counted)
            continue;
        const vb::Variant amountValue = importo.value();
        const double amount = ModGenerale::IsBlank(amountValue) ? 0 : amountValue.toDouble();
        const double rate = *counted;
        const bool zero = rate == 0;
        if (zero && amount == 0)
            continue;
        const auto [entry, added] = byRate.try_emplace(rate);
        VatRow& row = entry->second;
        if (added)
            row.rate = zero ? QStringLiteral("0%") : vb::CStr(vb::Variant(rate)) + QLatin1Char('%');
        const double vat = amount / 100 * rate;
        row.amount += amount;
        row.vat += vat;
        (zero ? totals.exempt : totals.taxable) += amount;
        totals.vat += vat;
    }
    if (byRate.size() > std::size_t(DocumentTotals::MaxRates))
        vb::raise(vb::ErrNo::SubscriptOutOfRange);
    std::size_t index = 0;
    for (const auto& entry : byRate)
        totals.rows[index++] = entry.second;
    return totals;
}

} // namespace documents
