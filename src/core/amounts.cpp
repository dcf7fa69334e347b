#include "core/amounts.h"

#include "platform/vb/error.h"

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

} // namespace core
