#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <string>

namespace pdf {

// The single bytes of Windows-1252, the code page that matches the fonts'
// WinAnsiEncoding. A character the code page lacks becomes "?"; the table is
// our own, so the result never depends on the machine's locale or codecs.
std::string toWinAnsi(QStringView text);
void appendWinAnsi(std::string& out, QStringView text);

// The characters of text that the code page lacks, each once, in the order
// of their first appearance; a character beyond the 16-bit plane whole.
QString charactersWithoutByte(QStringView text);

namespace winansi {

// The characters above U+00FF that the code page holds, by their byte
// 0x80..0x9F; 0 where Windows-1252 assigns no character.
inline constexpr std::array<char16_t, 32> HighCodes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Folding the high byte into the low one gives each of those characters a
// slot of its own among 256, so a look-up is one load and one compare.
constexpr std::size_t slotOf(char16_t unit) { return (unit ^ (unit >> 8)) & 0xFFu; }

struct Slot {
    char16_t unit = 0;
    char byte = '?';
};

constexpr std::array<Slot, 256> makeSlots()
{
    std::array<Slot, 256> table{};
    for (std::size_t i = 0; i < HighCodes.size(); ++i) {
        if (HighCodes[i] != 0)
            table[slotOf(HighCodes[i])] = {HighCodes[i], static_cast<char>(0x80 + i)};
    }
    return table;
}

inline constexpr std::array<Slot, 256> Slots = makeSlots();

constexpr bool everyHighCodeHasItsSlot()
{
    for (std::size_t i = 0; i < HighCodes.size(); ++i) {
        if (HighCodes[i] != 0 && Slots[slotOf(HighCodes[i])].unit != HighCodes[i])
            return false;
    }
    return true;
}
static_assert(everyHighCodeHasItsSlot(), "two characters of the code page share a slot");

} // namespace winansi

// The byte of one UTF-16 unit, "?" when the code page has no such character.
// Up to U+00FF the byte is the unit itself, but for the control codes
// U+0080..U+009F whose bytes the code page gives to other characters.
constexpr char winAnsiByte(char16_t unit)
{
    if (unit < 0x100)
        return (unit & 0xE0) == 0x80 ? '?' : static_cast<char>(unit);
    const winansi::Slot& slot = winansi::Slots[winansi::slotOf(unit)];
    return slot.unit == unit ? slot.byte : '?';
}

// Calls visit(byte) for each character of the text, in order. A character
// beyond the 16-bit plane (two UTF-16 units) is one character: one "?".
template <class Visit>
void forEachWinAnsiByte(QStringView text, Visit&& visit)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        visit(winAnsiByte(unit));
    }
}

} // namespace pdf
