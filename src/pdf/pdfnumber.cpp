#include "pdf/pdfnumber.h"

#include <charconv>
#include <cmath>

namespace pdf {
namespace {

constexpr double Powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr long long IntPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                   100000000, 1000000000};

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

} // namespace

void appendInteger(std::string& out, long long value)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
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
    // nearbyint under the default rounding mode sends ties to the even digit.
    const long long rounded = static_cast<long long>(std::nearbyint(scaled));
    if (rounded < 0)
        out += '-';
    const unsigned long long magnitude = rounded < 0 ? 0ULL - static_cast<unsigned long long>(rounded)
                                                     : static_cast<unsigned long long>(rounded);
    const unsigned long long unit = static_cast<unsigned long long>(IntPowers[decimals]);
    appendInteger(out, static_cast<long long>(magnitude / unit));
    unsigned long long fraction = magnitude % unit;
    if (fraction == 0)
        return;
    int digits = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    char buffer[12];
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out += '.';
    out.append(buffer, static_cast<std::size_t>(digits));
}

std::string formatNumber(double value, int decimals)
{
    std::string out;
    appendNumber(out, value, decimals);
    return out;
}

} // namespace pdf
