#include "reports/wordwrap.h"

#include "core/errorreport.h"
#include "pdf/clsPDF.h"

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
        qsizetype lineStart = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            const QChar c = text.at(i);
            const qsizetype lineLength = i - lineStart + 1;
            if (c == QLatin1Char('\r')) {
                result += QStringView(text).mid(lineStart, lineLength);
                lineStart = ++i;
                continue;
            }
            if (pdf.Length(text.mid(lineStart, lineLength), font, size) <= width) {
                ++i;
                continue;
            }
            // Too wide: close the line after its last break character, the
            // one just read included; a word with none is cut where it stands.
            qsizetype cut = i;
            if (!isBreakCharacter(c)) {
                cut = i - 1;
                while (cut >= lineStart && !isBreakCharacter(text.at(cut)))
                    --cut;
                if (cut < lineStart)
                    cut = i;
            }
            result += QStringView(text).mid(lineStart, cut - lineStart + 1);
            result += kCrLf;
            lineStart = i = cut + 1;
        }
        result += QStringView(text).mid(lineStart);
    });
    return done ? result : QString();
}

} // namespace ModStampe

namespace reports {

int extraLines(const QString& wrapped)
{
    return static_cast<int>(wrapped.count(kCrLf));
}

} // namespace reports
