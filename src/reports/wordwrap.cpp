#include "reports/wordwrap.h"

#include "core/errorreport.h"
#include "pdf/clsPDF.h"
#include "pdf/textlines.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The writer measures texts up to this length; a longer one is refused.
constexpr qsizetype kLongestMeasured = 32767;

bool isBreakCharacter(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '.': case ',': case ':': case ';': case '?': case '!':
        return true;
    default:
        return false;
    }
}

// Appends line (one line of a text, without breaks) to result with CR LF
// inserted so that each part fits width.
void wrapLine(clsPDF& pdf, QStringView line, float width, const QString& font, float size, QString& result)
{
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype lineLength = i - lineStart + 1;
        if (pdf.Length(line.mid(lineStart, lineLength).toString(), font, size) <= width) {
            ++i;
            continue;
        }
        // Too wide: close the line after its last break character, the one
        // just read included; a word with none is cut where it stands.
        qsizetype cut = i;
        if (!isBreakCharacter(line.at(i))) {
            cut = i - 1;
            while (cut >= lineStart && !isBreakCharacter(line.at(cut)))
                --cut;
            if (cut < lineStart)
                cut = i;
        }
        result += line.mid(lineStart, cut - lineStart + 1);
        result += kCrLf;
        lineStart = i = cut + 1;
    }
    result += line.mid(lineStart);
}

} // namespace

namespace ModStampe {

QString SendNewRow(clsPDF& pdf, const QString& text, float width, const QString& font, float size)
{
    // Most texts fit whole (a line's description, a party's name): when the
    // whole fits, every line of it fits and nothing would be added.
    if (text.size() <= kLongestMeasured && pdf.LengthGrowsWithText() && pdf.Length(text, font, size) <= width)
        return text;
    QString result;
    const bool done = core::guarded(QStringLiteral("ModStampe_SendNewRow"), [&] {
        result.reserve(text.size() + 8);
        // Each line of the text is wrapped on its own; its break is kept as
        // the text holds it.
        qsizetype lineStart = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            const qsizetype breakLength = pdf::lineBreakAt(text, i);
            if (breakLength == 0) {
                ++i;
                continue;
            }
            wrapLine(pdf, QStringView(text).mid(lineStart, i - lineStart), width, font, size, result);
            result += QStringView(text).mid(i, breakLength);
            i += breakLength;
            lineStart = i;
        }
        // A CR that ends the text stays at the end of its line, unmeasured.
        QStringView last = QStringView(text).mid(lineStart);
        const bool endsWithCr = last.endsWith(QLatin1Char('\r'));
        wrapLine(pdf, endsWithCr ? last.chopped(1) : last, width, font, size, result);
        if (endsWithCr)
            result += QLatin1Char('\r');
    });
    return done ? result : QString();
}

} // namespace ModStampe

namespace reports {

int extraLines(const QString& wrapped)
{
    return static_cast<int>(pdf::lineCount(wrapped)) - 1;
}

QStringList cutLines(clsPDF& pdf, QStringList lines, int most, float width, const QString& font, float size)
{
    if (most < 1 || lines.size() <= most)
        return lines;
    lines.resize(most);
    QString& last = lines.last();
    while (!last.isEmpty() && pdf.Length(last + kCutMark, font, size) > width)
        last.chop(1);
    last += kCutMark;
    return lines;
}

QString cutToLines(clsPDF& pdf, const QString& wrapped, int most, float width, const QString& font, float size)
{
    if (most < 1 || pdf::lineCount(wrapped) <= most)
        return wrapped;
    QStringList lines;
    for (const QStringView line : pdf::textLines(wrapped))
        lines << line.toString();
    return cutLines(pdf, lines, most, width, font, size).join(kCrLf);
}

} // namespace reports
