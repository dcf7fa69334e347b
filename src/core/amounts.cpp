#include "core/amounts.h"

#include "core/sqlliterals.h"
#include "platform/vb/error.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// amount / 100 * factor in double precision, back to a currency value
// rounded half-to-even at the fourth decimal.
vb::Currency percentOf(vb::Currency amount, vb::Currency factor)
{
    return vb::Currency::fromDouble(amount.toDouble() / 100.0 * factor.toDouble());
}

} // namespace

namespace ModGenerale {

vb::Currency CalcolaImponibile(vb::Currency amount, vb::Currency rate)
{
    const double divisor = (vb::Currency::fromLong(100) + rate).toDouble() / 100.0;
    if (divisor == 0.0)
        vb::raise(amount.raw() == 0 ? vb::ErrNo::Overflow : vb::ErrNo::DivisionByZero);
    return vb::Currency::fromDouble(amount.toDouble() / divisor);
}

vb::Currency CalcolaLordo(vb::Currency amount, vb::Currency rate)
{
    return amount + percentOf(amount, rate);
}

vb::Currency CalcolaIva(vb::Currency amount, vb::Currency rate, bool inclusive)
{
    return inclusive ? amount - CalcolaImponibile(amount, rate) : percentOf(amount, rate);
}

vb::Currency CalcolaPercentuale(vb::Currency amount, vb::Currency percent)
{
    return percent > vb::Currency() ? percentOf(amount, percent) : vb::Currency();
}

vb::Currency CalcolaImporto(vb::Currency price, vb::Currency quantity)
{
    return quantity > vb::Currency() ? price * quantity : vb::Currency();
}

} // namespace ModGenerale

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

vb::Currency productToCents(vb::Currency a, vb::Currency b)
{
    // a.raw * b.raw counts hundred-millionths; a cent is 10^6 of them.
    return fromCents(quotientHalfUp(static_cast<Wide>(a.raw()) * b.raw(), Wide(1000000)));
}

vb::Currency lineAmount(vb::Currency price, vb::Currency quantity, vb::Currency discount)
{
    if (quantity <= vb::Currency())
        return {};
    // price.raw * quantity.raw counts hundred-millionths; past the currency
    // range in ten-thousandths it is no amount, as the currency product was not.
    const Wide order = static_cast<Wide>(price.raw()) * quantity.raw();
    constexpr Wide Scale = vb::Currency::Scale;
    if (order > std::numeric_limits<std::int64_t>::max() * Scale
        || order < std::numeric_limits<std::int64_t>::min() * Scale)
        vb::raise(vb::ErrNo::Overflow);
    // The share left after the discount, in millionths (100% = 10^6).
    constexpr Wide Whole = 100 * Scale;
    const Wide left = Whole - (discount > vb::Currency() ? Wide(discount.raw()) : Wide(0));
    // Past 2^127 the amount is far beyond the currency range anyway.
    const Wide magnitude = order < 0 ? -order : order;
    constexpr Wide WideMax = (Wide(1) << 126) - 1 + (Wide(1) << 126);
    if (left != 0 && magnitude > WideMax / (left < 0 ? -left : left))
        vb::raise(vb::ErrNo::Overflow);
    // order * left counts 10^-14; a cent is 10^12 of them.
    return fromCents(quotientHalfUp(order * left, Scale * Scale * Whole / 100));
}

} // namespace core
