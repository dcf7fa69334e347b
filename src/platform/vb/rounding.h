#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace vb::detail {

// Half-to-even on the exact binary value (CLng, CCur and Currency products).
double roundHalfEven(double value);

// Rounding on the decimal digits a user sees (15 significant digits), so that
// 2.675 counts as a tie although its binary value lies just below it.
enum class Tie { ToEven, AwayFromZero };
double roundDecimal(double value, int decimals, Tie tie);

// The magnitude of value rounded to decimals places, as plain digits:
// integerDigits without leading zeros ("" for zero) and exactly decimals
// fraction digits. Format builds every number pattern from this.
struct DecimalText {
    QString integerDigits;
    QString fractionDigits;
    bool negative = false;
    bool isZero() const;
};
DecimalText toDecimalText(double value, int decimals, Tie tie);

// The same digits as Latin-1 characters, for the texts built from them.
struct DecimalDigits {
    std::string integerDigits;
    std::string fractionDigits;
    bool negative = false;
    bool isZero() const;
};
DecimalDigits toDecimalDigits(double value, int decimals, Tie tie);

} // namespace vb::detail
