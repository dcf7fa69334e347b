/*
 * Splits a text into lines or just counts them; both walk it with lineBreakAt, so they agree on
 * where it breaks.
 */
#include "pdf/textlines.h"

namespace pdf {

QList<QStringView> textLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype breakLength = lineBreakAt(text, i);
        if (breakLength == 0) {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start));
        // CR LF is skipped whole, or its LF would count as a second break.
        i += breakLength;
        start = i;
    }
    lines.append(text.mid(start));
    return lines;
}

qsizetype lineCount(QStringView text)
{
    qsizetype lines = 1;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype breakLength = lineBreakAt(text, i);
        if (breakLength == 0) {
            ++i;
            continue;
        }
        ++lines;
        i += breakLength;
    }
    return lines;
}

} // namespace pdf
