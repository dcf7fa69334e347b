#include "reports/registerlistlayout.h"

#include "pdf/clsPDF.h"
#include "pdf/textlines.h"

namespace reports::registerlist {

namespace {

bool isBreak(QChar c)
{
    static const QString breaks = QStringLiteral(" .,:;?!)]}");
    return breaks.contains(c);
}

// One line of a text (no line break in it) with CR LF inserted so that each
// part fits width; no break at its end.
QString wrapLine(clsPDF& pdf, QStringView text, float width, const QString& font, float size)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString result;
    QString candidate;
    for (const QChar c : text) {
        candidate += c;
        if (pdf.Length(candidate, font, size) < width)
            continue;
        qsizetype at = -1;
        for (qsizetype k = candidate.size() - 2; k >= 0; --k) {
            if (isBreak(candidate.at(k))) {
                at = k;
                break;
            }
        }
        if (at >= 0) {
            result += candidate.left(at + 1) + lineEnd;
            candidate = candidate.mid(at + 1);
        } else {
            result += candidate + lineEnd;
            candidate.clear();
        }
    }
    result += candidate;
    if (result.endsWith(lineEnd))
        result.chop(2);
    return result;
}

} // namespace

QString AdattaLunghezza(clsPDF& pdf, const QString& text, float width, const QString& font, float size)
{
    if (text.isEmpty())
        return text;
    const QString lineEnd = QStringLiteral("\r\n");
    // Each line of the text is wrapped on its own.
    QStringList wrapped;
    for (const QStringView line : pdf::textLines(text))
        wrapped << wrapLine(pdf, line, width, font, size);
    return wrapped.join(lineEnd);
}

QStringList cellLines(clsPDF& pdf, const QString& text, float width, const QString& font, float size)
{
    const QString wrapped = AdattaLunghezza(pdf, text, width, font, size);
    QStringList lines;
    for (const QStringView line : pdf::textLines(wrapped)) {
        // A CR that ended the text is no line break: it is not drawn.
        lines << line.toString();
        lines.last().remove(QLatin1Char('\r'));
    }
    return lines;
}

} // namespace reports::registerlist
