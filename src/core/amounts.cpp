#include "core/amounts.h"

#include "core/sqlliterals.h"
#include "platform/vb/error.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace core {

bool isZeroRate(double rate)
{
    return rate <= 0 || rate > 100;
}

namespace {

using Wide = __int128;

// numerator / denominator (denominator > 0) with halves away from zero.
Wide quotientHalfUp(Wide numerator, Wide denominator)
{
    const Wide magnitude = numerator < 0 ? -numerator : numerator;
    const Wide rounded = (magnitude + denominator / 2) / denominator;
    return numerator < 0 ? -rounded : rounded;
}

constexpr std::int64_t RawPerCent = vb::Currency::Scale / 100;

vb::Currency fromCents(Wide cents)
{
    const Wide raw = cents * RawPerCent;
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        vb::raise(vb::ErrNo::Overflow);
    return vb::Currency::fromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

std::optional<std::int64_t> centsOf(double amount)
{
    const double magnitude = std::fabs(amount);
    if (!std::isfinite(magnitude))
        return std::nullopt;
    if (magnitude == 0.0)
        return 0;
    // "d.dddddddddddddde[+-]x": the same fifteen digits Format reads.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    std::int64_t digits = 0;
    const char* c = buffer;
    for (; c < written.ptr && *c != 'e'; ++c)
        if (*c != '.')
            digits = digits * 10 + (*c - '0');
    int exponent = 0;
    if (c < written.ptr)
        std::from_chars(c + (c[1] == '+' ? 2 : 1), written.ptr, exponent);
    // amount = digits * 10^(exponent - 14), so its cents are digits * 10^(exponent - 12).
    const int shift = exponent - 12;
    static constexpr std::int64_t Powers[] = {1,
                                              10,
                                              100,
                                              1000,
                                              10000,
                                              100000,
                                              1000000,
                                              10000000,
                                              100000000,
                                              1000000000,
                                              10000000000,
                                              100000000000,
                                              1000000000000,
                                              10000000000000,
                                              100000000000000,
                                              1000000000000000,
                                              10000000000000000,
                                              100000000000000000,
                                              1000000000000000000};
    if (shift > 3)
        return std::nullopt;
    std::int64_t cents = 0;
    if (shift >= 0) {
        cents = digits * Powers[shift];
    } else if (-shift < 18) {
        // The first digit dropped 5 or more rounds up; below half a cent
        // (fifteen digits stay under 10^15) everything rounds to 0.
        const std::int64_t divisor = Powers[-shift];
        cents = digits / divisor + (2 * (digits % divisor) >= divisor ? 1 : 0);
    }
    return amount < 0 ? -cents : cents;
}

vb::Currency roundToCents(vb::Currency amount)
{
    return fromCents(quotientHalfUp(amount.raw(), RawPerCent));
}

vb::Currency roundToCents(double amount)
{
    const std::optional<std::int64_t> cents = centsOf(amount);
    if (!cents)
        vb::raise(vb::ErrNo::Overflow);
    return fromCents(*cents);
}

vb::Currency roundToCents(const vb::Variant& amount)
{
    if (ModGenerale::IsBlank(amount))
        return {};
    if (amount.type() == vb::VarType::Currency)
        return roundToCents(amount.toCurrency());
    if (amount.isNumericType())
        return roundToCents(amount.doubleValue());
    return roundToCents(vb::CCur(amount));
}

vb::Currency shareToCents(vb::Currency amount, long parts)
{
    if (parts == 0)
        vb::raise(vb::ErrNo::DivisionByZero);
    // amount.raw counts ten-thousandths: amount.raw / (parts x 100) cents.
    const Wide numerator = parts < 0 ? -Wide(amount.raw()) : Wide(amount.raw());
    const Wide divisor = parts < 0 ? -Wide(parts) : Wide(parts);
    return fromCents(quotientHalfUp(numerator, divisor * RawPerCent));
}

vb::Currency vatToCents(vb::Currency amount, double rate)
{
    // amount and rate both in ten-thousandths: the VAT in cents is
    // amount.raw * rate.raw / 10^8, exact in 128 bits.
    const vb::Currency exactRate = vb::Currency::fromDouble(rate);
    return fromCents(quotientHalfUp(static_cast<Wide>(amount.raw()) * exactRate.raw(), Wide(100000000)));
}

namespace {

// 100 + rate per cent, in millionths of the whole (100% = 10^6).
Wide hundredPlus(vb::Currency rate)
{
    return Wide(100) * vb::Currency::Scale + rate.raw();
}

} // namespace

vb::Currency grossToCents(vb::Currency net, vb::Currency rate)
{
    // net.raw counts ten-thousandths: net.raw * (10^6 + rate.raw) / 10^8 cents.
    return fromCents(quotientHalfUp(static_cast<Wide>(net.raw()) * hundredPlus(rate), Wide(100000000)));
}

vb::Currency netToCents(vb::Currency gross, vb::Currency rate)
{
    // gross.raw * 10^4 / (10^6 + rate.raw) cents.
    const Wide divisor = hundredPlus(rate);
    if (divisor == 0)
        vb::raise(gross.raw() == 0 ? vb::ErrNo::Overflow : vb::ErrNo::DivisionByZero);
    const Wide numerator = static_cast<Wide>(gross.raw()) * vb::Currency::Scale;
    return fromCents(divisor < 0 ? quotientHalfUp(-numerator, -divisor) : quotientHalfUp(numerator, divisor));
}

LineFigures lineFigures(vb::Currency price, vb::Currency quantity, vb::Currency discount, double rate)
{
    // price.raw * quantity.raw counts hundred-millionths (both below 2^63,
    // the product fits 127 bits); a cent is 10^6 of them.
    const Wide order = quantity > vb::Currency() ? quotientHalfUp(static_cast<Wide>(price.raw()) * quantity.raw(), Wide(1000000))
                                                 : Wide(0);
    LineFigures figures;
    figures.order = fromCents(order);
    // The order amount as shown, in cents, times the percent's
    // ten-thousandths: a cent of discount is 10^6 of them.
    const Wide off = discount > vb::Currency() ? quotientHalfUp(order * discount.raw(), Wide(1000000)) : Wide(0);
    figures.discount = fromCents(off);
    figures.taxable = fromCents(order - off);
    figures.vat = lineVat(figures.taxable, rate);
    figures.total = figures.taxable + figures.vat;
    return figures;
}

vb::Currency lineVat(vb::Currency taxable, double rate)
{
    return isZeroRate(rate) ? vb::Currency() : vatToCents(taxable, rate);
}

} // namespace core
