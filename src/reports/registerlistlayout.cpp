#include "reports/registerlistlayout.h"

#include "pdf/clsPDF.h"

namespace reports::registerlist {

namespace {

bool isBreak(QChar c)
{
    static const QString breaks = QStringLiteral(" .,:;?!)]}");
    return breaks.contains(c);
}

} // namespace

QString AdattaLunghezza(clsPDF& pdf, const QString& text, float width, const QString& font, float size)
{
    if (text.isEmpty())
        return text;
    const QString lineEnd = QStringLiteral("\r\n");
    QString result;
    QString candidate;
    for (const QChar c : text) {
        candidate += c;
        if (c == QLatin1Char('\r')) {
            result += candidate + lineEnd;
            candidate.clear();
            continue;
        }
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

QStringList cellLines(clsPDF& pdf, const QString& text, float width, const QString& font, float size)
{
    QStringList lines = AdattaLunghezza(pdf, text, width, font, size).split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
    }
    return lines;
}

} // namespace reports::registerlist
