#include "pdf/winansi.h"

#include <array>

namespace pdf {
namespace {

// Unicode of the codes 128..159; 0 where Windows-1252 assigns no character.
constexpr std::array<char16_t, 32> HighCodes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

char winAnsiByte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < HighCodes.size(); ++i)
        if (HighCodes[i] != 0 && HighCodes[i] == unit)
            return static_cast<char>(0x80 + i);
    return '?';
}

void appendWinAnsi(std::string& out, QStringView text)
{
    forEachWinAnsiByte(text, [&out](char byte) { out += byte; });
}

std::string toWinAnsi(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    appendWinAnsi(out, text);
    return out;
}

} // namespace pdf
