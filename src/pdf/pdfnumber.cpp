#include "pdf/pdfnumber.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>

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

// "00" to "99": two digits a division, where most numbers of a page have
// three or four digits.
constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// Writes the decimal digits of value backwards, ending at end; returns the
// first digit.
char* digitsBackwards(char* end, unsigned long long value)
{
    while (value >= 100) {
        const unsigned pair = static_cast<unsigned>(value % 100);
        value /= 100;
        end -= 2;
        std::memcpy(end, DigitPairs + 2 * pair, 2);
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, DigitPairs + 2 * value, 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

// Values too large for the integer path: rare enough to take the slow road.
char* writeLarge(char* at, double value, int decimals)
{
    auto [end, ec] = std::to_chars(at, at + NumberRoom, value, std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return at;
    if (std::memchr(at, '.', static_cast<std::size_t>(end - at)) != nullptr) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    return end;
}

// How many decimal digits value has.
int digitCount(unsigned long long value)
{
    int digits = 1;
    for (; value >= 10000; value /= 10000)
        digits += 4;
    return digits + (value >= 10) + (value >= 100) + (value >= 1000);
}

// The number rounded to Decimals places, from its whole magnitude in units
// of 10^-Decimals; a constant divisor lets the compiler divide by multiplying.
// Written straight in its place: its length is counted first.
template <int Decimals>
char* writeScaled(char* at, bool negative, unsigned long long magnitude)
{
    constexpr unsigned long long Unit = IntPowers[Decimals];
    if (negative)
        *at++ = '-';
    const unsigned long long whole = magnitude / Unit;
    at += digitCount(whole);
    digitsBackwards(at, whole);
    unsigned long long fraction = magnitude % Unit;
    if (fraction == 0)
        return at;
    int digits = Decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    *at = '.';
    char* const end = at + 1 + digits;
    for (char* digit = end; digit != at + 1;) {
        *--digit = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return end;
}

// The pieces of a number of three decimals below 1,000 in each part, the
// coordinates of nearly every point of a page: the whole part's digits, and
// the fraction's from its point, without trailing zeros (none for 0). Each
// is copied as four bytes and the end moved by its length.
struct Piece {
    char text[4] = {};
    std::uint8_t length = 0;
};

constexpr std::array<Piece, 1000> makeWholes()
{
    std::array<Piece, 1000> pieces{};
    for (int value = 0; value < 1000; ++value) {
        Piece& piece = pieces[static_cast<std::size_t>(value)];
        const int digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
        for (int i = digits - 1, rest = value; i >= 0; --i, rest /= 10)
            piece.text[i] = static_cast<char>('0' + rest % 10);
        piece.length = static_cast<std::uint8_t>(digits);
    }
    return pieces;
}

constexpr std::array<Piece, 1000> makeFractions()
{
    std::array<Piece, 1000> pieces{};
    for (int value = 1; value < 1000; ++value) {
        Piece& piece = pieces[static_cast<std::size_t>(value)];
        piece.text[0] = '.';
        piece.text[1] = static_cast<char>('0' + value / 100);
        piece.text[2] = static_cast<char>('0' + value / 10 % 10);
        piece.text[3] = static_cast<char>('0' + value % 10);
        piece.length = value % 10 != 0 ? 4 : value % 100 != 0 ? 3 : 2;
    }
    return pieces;
}

constexpr std::array<Piece, 1000> Wholes = makeWholes();
constexpr std::array<Piece, 1000> Fractions = makeFractions();

char* writePiece(char* at, const Piece& piece)
{
    std::memcpy(at, piece.text, sizeof piece.text);
    return at + piece.length;
}

using ScaledWriter = char* (*)(char*, bool, unsigned long long);
constexpr ScaledWriter ScaledWriters[] = {
    writeScaled<0>, writeScaled<1>, writeScaled<2>, writeScaled<3>, writeScaled<4>,
    writeScaled<5>, writeScaled<6>, writeScaled<7>, writeScaled<8>, writeScaled<9>,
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

char* writeNumber(char* at, double value, int decimals)
{
    if (!std::isfinite(value)) {
        *at = '0';
        return at + 1;
    }
    decimals = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    const double scaled = value * Powers[decimals];
    if (std::fabs(scaled) >= 9e15)
        return writeLarge(at, value, decimals);
    const long long rounded = static_cast<long long>(roundToEven(scaled));
    const unsigned long long magnitude = rounded < 0 ? 0ULL - static_cast<unsigned long long>(rounded)
                                                     : static_cast<unsigned long long>(rounded);
    // Three decimals, those of every coordinate, without the indirect call.
    if (decimals == 3) {
        if (magnitude >= 1000000)
            return writeScaled<3>(at, rounded < 0, magnitude);
        if (rounded < 0)
            *at++ = '-';
        return writePiece(writePiece(at, Wholes[magnitude / 1000]), Fractions[magnitude % 1000]);
    }
    return ScaledWriters[decimals](at, rounded < 0, magnitude);
}

void appendNumber(std::string& out, double value, int decimals)
{
    char buffer[NumberRoom];
    out.append(buffer, static_cast<std::size_t>(writeNumber(buffer, value, decimals) - buffer));
}

std::string formatNumber(double value, int decimals)
{
    std::string out;
    appendNumber(out, value, decimals);
    return out;
}

} // namespace pdf
