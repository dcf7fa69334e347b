#include "currency.h"

#include "error.h"
#include "rounding.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

using Wide = __int128;

constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinRaw = std::numeric_limits<std::int64_t>::min();

std::int64_t checkedRaw(Wide value)
{
    if (value > MaxRaw || value < MinRaw)
        raise(ErrNo::Overflow);
    return static_cast<std::int64_t>(value);
}

// numerator / denominator rounded half-to-even, as the old runtime rounded
// every currency result to its fourth decimal.
Wide divideHalfEven(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {   // make the remainder non-negative: floor division
        quotient -= 1;
        remainder += denominator;
    }
    const Wide twice = remainder * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

// A double already scaled to ten-thousandths, checked and rounded.
std::int64_t rawFromScaled(double scaled)
{
    if (!std::isfinite(scaled))
        raise(ErrNo::Overflow);
    const double rounded = detail::roundHalfEven(scaled);
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
        raise(ErrNo::Overflow);
    return static_cast<std::int64_t>(rounded);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    // Amounts typed or computed with a few decimals are rounded on the digits
    // the user sees, so that 0.00015 counts as a tie although its binary value
    // lies just below it. Past 10^11 those 15 digits no longer reach the
    // fourth decimal and the binary value is rounded instead.
    // Past 10^15 no amount fits (the largest is 922337203685477.5807), and
    // the units below stay well inside a 64-bit integer.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        raise(ErrNo::Overflow);
    if (std::fabs(value) >= 1e11) {
        // Units and fraction apart: the units are exact in a double here.
        const double units = std::trunc(value);
        const double fraction = detail::roundHalfEven((value - units) * static_cast<double>(Scale));
        return fromRaw(checkedRaw(static_cast<Wide>(static_cast<std::int64_t>(units)) * Scale
                                  + static_cast<std::int64_t>(fraction)));
    }
    // Amounts read from the database lie within a hair of a whole number of
    // ten-thousandths, far from any tie: below 10^7 the product is exact to
    // 10^-5, so such a value is taken at once, as its digits would give it.
    if (std::fabs(value) < 1e7) {
        const double scaled = value * static_cast<double>(Scale);
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 1e-3)
            return fromRaw(static_cast<std::int64_t>(whole));
    }
    const detail::DecimalText text = detail::toDecimalText(value, 4, detail::Tie::ToEven);
    const std::int64_t magnitude = (text.integerDigits + text.fractionDigits).toLongLong();
    return fromRaw(text.negative ? -magnitude : magnitude);
}

Currency Currency::fromLong(std::int64_t units)
{
    return fromRaw(checkedRaw(static_cast<Wide>(units) * Scale));
}

double Currency::toDouble() const
{
    // Integer and fraction apart, so that large amounts keep their cents.
    return static_cast<double>(raw_ / Scale) + static_cast<double>(raw_ % Scale) / Scale;
}

Currency Currency::operator+(Currency other) const
{
    return fromRaw(checkedRaw(static_cast<Wide>(raw_) + other.raw_));
}

Currency Currency::operator-(Currency other) const
{
    return fromRaw(checkedRaw(static_cast<Wide>(raw_) - other.raw_));
}

Currency Currency::operator-() const
{
    return fromRaw(checkedRaw(-static_cast<Wide>(raw_)));
}

Currency Currency::operator*(Currency other) const
{
    return fromRaw(checkedRaw(divideHalfEven(static_cast<Wide>(raw_) * other.raw_, Scale)));
}

Currency Currency::operator/(Currency other) const
{
    if (other.raw_ == 0)
        raise(ErrNo::DivisionByZero);
    return fromRaw(checkedRaw(divideHalfEven(static_cast<Wide>(raw_) * Scale, other.raw_)));
}

Currency Currency::operator*(double factor) const
{
    return fromRaw(rawFromScaled(static_cast<double>(raw_) * factor));
}

Currency Currency::operator/(double divisor) const
{
    if (divisor == 0.0)
        raise(ErrNo::DivisionByZero);
    return fromRaw(rawFromScaled(static_cast<double>(raw_) / divisor));
}

Currency Round(Currency value, int decimals)
{
    if (decimals < 0)
        raise(ErrNo::InvalidProcedureCall);
    if (decimals >= 4)
        return value;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    return Currency::fromRaw(checkedRaw(divideHalfEven(value.raw(), unit) * unit));
}

double Round(double value, int decimals)
{
    if (decimals < 0)
        raise(ErrNo::InvalidProcedureCall);
    return detail::roundDecimal(value, decimals, detail::Tie::ToEven);
}

} // namespace vb
