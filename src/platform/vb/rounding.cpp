/*
 * Rounds doubles by their decimal digits. toDecimalDigits takes 15 significant digits, splits them
 * at the decimal point and rounds the string, so 2.675 counts as an exact half although its binary
 * value is slightly off. toDecimalText and roundDecimal build on it, while roundHalfEven works on
 * the double itself and gives whole numbers.
 */
#include "rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vb::detail {

// floor keeps diff between 0 and 1 for negative values too: 2.5 gives 2, 3.5 gives 4, and -2.5 has
// floor -3, which is odd, so it gives -2.
double roundHalfEven(double value)
{
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    if (diff > 0.5)
        return floorValue + 1.0;
    if (diff < 0.5)
        return floorValue;
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

namespace {

// The 15 significant digits of |value| and the power of ten of the first one.
struct SignificantDigits {
    std::string digits;   // 15 digits
    // For 123.4 the digits start "1234" and exponent is 2, so the point falls after the third
    // digit.
    int exponent = 0;     // value = 0.d1d2d3... * 10^(exponent + 1)
};

SignificantDigits significantDigits(double magnitude)
{
    // "d.dddddddddddddde[+-]xx", as printf's "%.14e" writes it.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, std::size_t(written.ptr - buffer));
    const std::size_t ePos = text.find('e');
    SignificantDigits result;
    result.digits.reserve(15);
    for (const char c : text.substr(0, ePos))
        if (c != '.')
            result.digits += c;
    const std::string_view exponent = text.substr(ePos + 1);
    // from_chars accepts a minus sign but no plus, so the plus is skipped.
    std::from_chars(exponent.data() + (exponent.front() == '+' ? 1 : 0), exponent.data() + exponent.size(),
                    result.exponent);
    return result;
}

// Adds one unit to the last digit of a digit string; returns true when the
// carry runs past the first digit.
bool incrementDigits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    return true;
}

} // namespace

bool DecimalText::isZero() const
{
    for (QChar c : integerDigits)
        if (c != QLatin1Char('0'))
            return false;
    for (QChar c : fractionDigits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// An empty part counts as zero, as it must for values below 1, which have no integer digits.
bool DecimalDigits::isZero() const
{
    for (const char c : integerDigits)
        if (c != '0')
            return false;
    for (const char c : fractionDigits)
        if (c != '0')
            return false;
    return true;
}

DecimalText toDecimalText(double value, int decimals, Tie tie)
{
    const DecimalDigits digits = toDecimalDigits(value, decimals, tie);
    DecimalText result;
    result.negative = digits.negative;
    result.integerDigits = QString::fromLatin1(digits.integerDigits.data(), qsizetype(digits.integerDigits.size()));
    result.fractionDigits = QString::fromLatin1(digits.fractionDigits.data(), qsizetype(digits.fractionDigits.size()));
    return result;
}

DecimalDigits toDecimalDigits(double value, int decimals, Tie tie)
{
    DecimalDigits result;
    // Tells the sign of the input, not of the rounded result: -0.001 at two decimals is still
    // negative with all digits zero. Negative zero counts as positive.
    result.negative = std::signbit(value) && value != 0.0;
    const double magnitude = std::fabs(value);
    const std::size_t places = std::size_t(std::max(decimals, 0));
    // Zero, infinity and NaN have no usable digits and all give an empty integer part with zeros
    // for decimals.
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        result.fractionDigits = std::string(places, '0');
        return result;
    }

    // Plain digits, not texts: every amount a grid shows comes through here.
    const SignificantDigits sig = significantDigits(magnitude);
    // All digits as a fixed-point string: integer part then fraction part.
    std::string integerPart;
    std::string fractionPart;
    const int integerCount = sig.exponent + 1;
    const int digitCount = int(sig.digits.size());
    // 0.05 has exponent -2 and integerCount -1, so one zero goes before its digits. 1234.5 has
    // integerCount 4 and is split after "1234". From 15 integer digits on, zeros fill up the end.
    if (integerCount <= 0) {
        fractionPart = std::string(std::size_t(-integerCount), '0') + sig.digits;
    } else if (integerCount >= digitCount) {
        integerPart = sig.digits + std::string(std::size_t(integerCount - digitCount), '0');
    } else {
        integerPart = sig.digits.substr(0, std::size_t(integerCount));
        fractionPart = sig.digits.substr(std::size_t(integerCount));
    }

    if (fractionPart.size() <= places) {
        fractionPart.append(places - fractionPart.size(), '0');
    } else {
        const std::string dropped = fractionPart.substr(places);
        fractionPart.resize(places);
        // dropped has at least one character here, because fractionPart was longer than places.
        const char first = dropped[0];
        bool restNonZero = false;
        for (std::size_t i = 1; i < dropped.size(); ++i)
            restNonZero = restNonZero || dropped[i] != '0';
        bool roundUp = false;
        if (first > '5' || (first == '5' && restNonZero)) {
            roundUp = true;
        } else if (first == '5') {
            if (tie == Tie::AwayFromZero) {
                roundUp = true;
            } else {
                const std::string kept = integerPart + fractionPart;
                // With nothing kept the last digit counts as an even 0, so 0.5 at no decimals
                // stays 0. At one decimal 0.25 gives 0.2 and 0.35 gives 0.4.
                const int lastDigit = kept.empty() ? 0 : kept.back() - '0';
                roundUp = lastDigit % 2 == 1;
            }
        }
        if (roundUp) {
            if (integerPart.empty())
                integerPart = "0";
            std::string all = integerPart + fractionPart;
            std::size_t integerLength = integerPart.size();
            // A carry past the front makes the integer part one digit longer: 9.995 at two
            // decimals is "999", becomes "1000" and splits into "10" and "00".
            if (incrementDigits(all)) {
                all.insert(all.begin(), '1');
                ++integerLength;
            }
            integerPart = all.substr(0, integerLength);
            fractionPart = all.substr(integerLength);
        }
    }

    // Leading zeros are removed entirely, so a value below 1 has empty integerDigits and callers
    // add the "0" if they want one.
    std::size_t firstNonZero = 0;
    while (firstNonZero < integerPart.size() && integerPart[firstNonZero] == '0')
        ++firstNonZero;
    result.integerDigits = integerPart.substr(firstNonZero);
    result.fractionDigits = std::move(fractionPart);
    return result;
}

double roundDecimal(double value, int decimals, Tie tie)
{
    // Where 15 significant digits end before the requested decimals the value
    // has nothing to round, and reading it through its digits would change it.
    if (!std::isfinite(value) || std::fabs(value) >= std::pow(10.0, 15 - decimals))
        return value;
    // Below the limit the digits reach as far as the decimals asked for: at two decimals the limit
    // is 10^13, which leaves 13 integer digits and 2 decimals.
    const DecimalText text = toDecimalText(value, decimals, tie);
    QString plain = text.integerDigits.isEmpty() ? QStringLiteral("0") : text.integerDigits;
    if (!text.fractionDigits.isEmpty())
        plain += QLatin1Char('.') + text.fractionDigits;
    // Reading the text back gives the double nearest to the rounded decimal, without the error
    // that multiplying and dividing by powers of ten could add.
    const double magnitude = std::strtod(plain.toLatin1().constData(), nullptr);
    return text.negative ? -magnitude : magnitude;
}

} // namespace vb::detail
