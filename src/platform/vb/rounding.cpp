#include "rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vb::detail {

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
    QString digits;   // 15 digits
    int exponent = 0; // value = 0.d1d2d3... * 10^(exponent + 1)
};

SignificantDigits significantDigits(double magnitude)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    // "d.dddddddddddddde[+-]xx"
    SignificantDigits result;
    const QString text = QString::fromLatin1(buffer);
    const int ePos = text.indexOf(QLatin1Char('e'));
    result.digits = text.left(ePos).remove(QLatin1Char('.'));
    result.exponent = text.mid(ePos + 1).toInt();
    return result;
}

// Adds one unit to the last digit of a digit string; returns true when the
// carry runs past the first digit.
bool incrementDigits(QString& digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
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

DecimalText toDecimalText(double value, int decimals, Tie tie)
{
    DecimalText result;
    result.negative = std::signbit(value) && value != 0.0;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        result.fractionDigits = QString(decimals, QLatin1Char('0'));
        return result;
    }

    const SignificantDigits sig = significantDigits(magnitude);
    // All digits as a fixed-point string: integer part then fraction part.
    QString integerPart;
    QString fractionPart;
    const int integerCount = sig.exponent + 1;
    if (integerCount <= 0) {
        fractionPart = QString(-integerCount, QLatin1Char('0')) + sig.digits;
    } else if (integerCount >= sig.digits.size()) {
        integerPart = sig.digits + QString(integerCount - sig.digits.size(), QLatin1Char('0'));
    } else {
        integerPart = sig.digits.left(integerCount);
        fractionPart = sig.digits.mid(integerCount);
    }

    if (fractionPart.size() <= decimals) {
        fractionPart += QString(decimals - fractionPart.size(), QLatin1Char('0'));
    } else {
        const QString dropped = fractionPart.mid(decimals);
        fractionPart.truncate(decimals);
        const QChar first = dropped[0];
        bool restNonZero = false;
        for (qsizetype i = 1; i < dropped.size(); ++i)
            restNonZero = restNonZero || dropped[i] != QLatin1Char('0');
        bool roundUp = false;
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && restNonZero)) {
            roundUp = true;
        } else if (first == QLatin1Char('5')) {
            if (tie == Tie::AwayFromZero) {
                roundUp = true;
            } else {
                const QString kept = integerPart + fractionPart;
                const int lastDigit = kept.isEmpty() ? 0 : kept.back().digitValue();
                roundUp = lastDigit % 2 == 1;
            }
        }
        if (roundUp) {
            if (integerPart.isEmpty())
                integerPart = QStringLiteral("0");
            QString all = integerPart + fractionPart;
            qsizetype integerLength = integerPart.size();
            if (incrementDigits(all)) {
                all.prepend(QLatin1Char('1'));
                ++integerLength;
            }
            integerPart = all.left(integerLength);
            fractionPart = all.mid(integerLength);
        }
    }

    qsizetype firstNonZero = 0;
    while (firstNonZero < integerPart.size() && integerPart[firstNonZero] == QLatin1Char('0'))
        ++firstNonZero;
    result.integerDigits = integerPart.mid(firstNonZero);
    result.fractionDigits = fractionPart;
    return result;
}

double roundDecimal(double value, int decimals, Tie tie)
{
    // Where 15 significant digits end before the requested decimals the value
    // has nothing to round, and reading it through its digits would change it.
    if (!std::isfinite(value) || std::fabs(value) >= std::pow(10.0, 15 - decimals))
        return value;
    const DecimalText text = toDecimalText(value, decimals, tie);
    QString plain = text.integerDigits.isEmpty() ? QStringLiteral("0") : text.integerDigits;
    if (!text.fractionDigits.isEmpty())
        plain += QLatin1Char('.') + text.fractionDigits;
    const double magnitude = std::strtod(plain.toLatin1().constData(), nullptr);
    return text.negative ? -magnitude : magnitude;
}

} // namespace vb::detail
