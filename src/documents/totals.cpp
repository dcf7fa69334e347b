#include "documents/totals.h"

#include "platform/vb/error.h"
#include "platform/vb/variant.h"

#include <map>

namespace {

bool isZeroRate(double rate)
{
    return rate <= 0 || rate > 100;
}

} // namespace

namespace documents {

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
        const double amount = importo.value().toDouble();
        const vb::Variant ivaValue = ivaField.value();
        const double iva = ivaValue.isNull() ? 0 : ivaValue.toDouble();
        const bool zero = isZeroRate(iva);
        if (zero && amount == 0)
            continue;
        const double rate = zero ? 0 : iva;
        const auto [entry, added] = byRate.try_emplace(rate);
        VatRow& row = entry->second;
        if (added)
            row.rate = zero ? QStringLiteral("0%") : vb::CStr(vb::Variant(iva)) + QLatin1Char('%');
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
