/*
 * Turns UTF-16 text into Windows-1252 bytes and lists the characters that have none, both by way
 * of winAnsiByte.
 */
#include "pdf/winansi.h"

namespace pdf {

void appendWinAnsi(std::string& out, QStringView text)
{
    const std::size_t start = out.size();
    // One byte per UTF-16 unit is the most needed; a surrogate pair takes one for two, so the end
    // is cut afterwards.
    out.resize(start + static_cast<std::size_t>(text.size()));
    char* next = out.data() + start;
    forEachWinAnsiByte(text, [&next](char byte) { *next++ = byte; });
    out.resize(static_cast<std::size_t>(next - out.data()));
}

QString charactersWithoutByte(QStringView text)
{
    QString found;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            length = 2;
        const QStringView character = text.mid(i, length);
        i += length - 1;
        // A real "?" also maps to "?", but is not missing from the code page.
        if ((length == 1 && (unit == u'?' || winAnsiByte(unit) != '?')) || found.contains(character))
            continue;
        found += character;
    }
    return found;
}

std::string toWinAnsi(QStringView text)
{
    std::string out;
    appendWinAnsi(out, text);
    return out;
}

} // namespace pdf
