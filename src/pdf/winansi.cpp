#include "pdf/winansi.h"

namespace pdf {

void appendWinAnsi(std::string& out, QStringView text)
{
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(text.size()));
    char* next = out.data() + start;
    forEachWinAnsiByte(text, [&next](char byte) { *next++ = byte; });
    out.resize(static_cast<std::size_t>(next - out.data()));
}

std::string toWinAnsi(QStringView text)
{
    std::string out;
    appendWinAnsi(out, text);
    return out;
}

} // namespace pdf
