#pragma once

#include <QString>
#include <cstdint>

namespace vb {

// Fixed-point amount: a 64-bit count of ten-thousandths. Every operation that
// leaves the range raises error 6 (overflow).
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    static Currency fromDouble(double value);   // half-to-even at the 4th decimal
    static Currency fromLong(std::int64_t units);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const;

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency operator*(Currency other) const;   // result half-to-even at the 4th decimal
    Currency operator/(Currency other) const;   // division by zero raises 11
    Currency operator*(double factor) const;
    Currency operator/(double divisor) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

// Round(value, decimals) of the old runtime: half-to-even.
Currency Round(Currency value, int decimals = 0);
double Round(double value, int decimals = 0);

} // namespace vb
