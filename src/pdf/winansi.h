#pragma once

#include <QStringView>
#include <string>

namespace pdf {

// The single bytes of Windows-1252, the code page that matches the fonts'
// WinAnsiEncoding. A character the code page lacks becomes "?"; the table is
// our own, so the result never depends on the machine's locale or codecs.
std::string toWinAnsi(QStringView text);
void appendWinAnsi(std::string& out, QStringView text);

// The byte of one UTF-16 unit, "?" when the code page has no such character.
char winAnsiByte(char16_t unit);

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
