/*
 * Turns a stored VAT rate into an exact figure per cent, and such a figure into text.
 */
#include "core/vatrates.h"

#include "core/amounts.h"
#include "core/sqlliterals.h"

namespace core {

std::optional<vb::Currency> carriedRate(const vb::Variant& iva)
{
    // A blank stays distinct from a stored 0, which carries the rate 0.
    if (ModGenerale::IsBlank(iva))
        return std::nullopt;
    const double stored = iva.toDouble();
    return isZeroRate(stored) ? vb::Currency() : vb::Currency::fromDouble(stored);
}

QString rateText(vb::Currency rate)
{
    return vb::CStr(vb::Variant(rate)) + QLatin1Char('%');
}

} // namespace core
