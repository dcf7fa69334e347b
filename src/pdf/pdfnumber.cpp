#include "pdf/pdfnumber.h"

#include <charconv>
#include <cmath>

namespace pdf {
namespace {

constexpr double Powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr unsigned long long IntPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                            100000000, 1000000000};

// Below 2^51 adding and taking away 1.5 * 2^52 leaves the nearest whole
// number, a tie going to the even one as the default rounding mode does:
// the same result as nearbyint, without a call into the maths library. (The
// build keeps strict floating point, so the compiler never cancels the two.)
constexpr double RoundingShift = 6755399441055744.0;
constexpr double ShiftLimit = 2251799813685248.0;   // 2^51

double roundToEven(double value)
{
    if (std::fabs(value) < ShiftLimit) {
        return (value + RoundingShift) - RoundingShift;
    }
    return std::nearbyint(value);
}

// Writes the decimal digits of value backwards, ending at end; returns the
// first digit.
char* digitsBackwards(char* end, unsigned long long value)
{
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// Values too large for the integer path: rare enough to take the slow road.
void appendLarge(std::string& out, double value, int decimals)
{
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, ec == std::errc{} ? end : buffer);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    out += text;
}

// The number rounded to Decimals places, from its whole magnitude in units
// of 10^-Decimals; a constant divisor lets the compiler divide by multiplying.
template <int Decimals>
void appendScaled(std::string& out, bool negative, unsigned long long magnitude)
{
    constexpr unsigned long long Unit = IntPowers[Decimals];
    char buffer[32];
    char* const end = buffer + sizeof buffer;
    char* start = end;
    unsigned long long fraction = magnitude % Unit;
    if (fraction != 0) {
        int digits = Decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i) {
            *--start = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        *--start = '.';
    }
    start = digitsBackwards(start, magnitude / Unit);
    if (negative)
        *--start = '-';
    // A pointer and a length: the pair of iterators would take the slower
    // road of a replace.
    out.append(start, static_cast<std::size_t>(end - start));
}

using ScaledWriter = void (*)(std::string&, bool, unsigned long long);
constexpr ScaledWriter ScaledWriters[] = {
    appendScaled<0>, appendScaled<1>, appendScaled<2>, appendScaled<3>, appendScaled<4>,
    appendScaled<5>, appendScaled<6>, appendScaled<7>, appendScaled<8>, appendScaled<9>,
};

} // namespace

void appendInteger(std::string& out, long long value)
{
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    char* start = digitsBackwards(end, magnitude);
    if (value < 0)
        *--start = '-';
    // A pointer and a length: the pair of iterators would take the slower
    // road of a replace.
    out.append(start, static_cast<std::size_t>(end - start));
}

void appendNumber(std::string& out, double value, int decimals)
{
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    decimals = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    const double scaled = value * Powers[decimals];
    if (std::fabs(scaled) >= 9e15) {
        appendLarge(out, value, decimals);
        return;
    }
    const long long rounded = static_cast<long long>(roundToEven(scaled));
    const unsigned long long magnitude = rounded < 0 ? 0ULL - static_cast<unsigned long long>(rounded)
                                                     : static_cast<unsigned long long>(rounded);
    ScaledWriters[decimals](out, rounded < 0, magnitude);
}

std::string formatNumber(double value, int decimals)
{
    std::string out;
    appendNumber(out, value, decimals);
    return out;
}

} // namespace pdf
