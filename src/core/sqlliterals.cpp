/*
 * Turns values into fragments of SQL text and edits, counts or tests short strings, with no state
 * shared between calls. Functions that take a non-const reference write their result into the
 * caller's variable as well as returning it, so a text still needed must be copied first. Where
 * guarded catches a failure, the caller gets the empty result declared before it.
 */
#include "core/sqlliterals.h"

#include "core/errorreport.h"
#include "platform/vb/strings.h"

using core::guarded;
using core::skipFailure;
using core::TailForm;

namespace ModGenerale {

QString InQuotes(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DateToSqlString(vb::Date date)
{
    QString result;
    guarded(QStringLiteral("ModGenerale_DateToSqlString"), [&] {
        // Month goes first because Access-style SQL reads a # date that way whatever the regional
        // settings.
        result = QStringLiteral("#%1/%2/%3#").arg(vb::Month(date)).arg(vb::Day(date)).arg(vb::Year(date));
    });
    return result;
}

QString ItaToIngl(QString& text)
{
    if (text.compare(QStringLiteral("Vero"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("True");
    else if (text.compare(QStringLiteral("Falso"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("False");
    return text;
}

QString SwitchCommaDot(QString& text)
{
    // Through "#" so that the two swaps do not undo each other.
    text.replace(QLatin1Char(','), QLatin1Char('#'));
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    text.replace(QLatin1Char('#'), QLatin1Char('.'));
    return text;
}

QString SwitchString(QString& text, const QString& find, const QString& replacement)
{
    // A find of another length, or an empty replacement, leaves text as it was; front() needs a
    // character to return.
    if (find.size() == 1 && !replacement.isEmpty())
        text.replace(find.front(), replacement.front());
    return text;
}

bool CheckBoxToBoolean(std::int16_t value)
{
    return value == 1;
}

std::int16_t BooleanToCheckBox(bool flag)
{
    return flag ? 1 : 0;
}

QString StripString(QString& text, const QString& chars)
{
    if (!chars.isEmpty())
        text.remove(chars.front());
    return text;
}

QString StringaComeNome(const QString& text)
{
    return vb::UCase(text.left(1)) + vb::LCase(text.mid(1));
}

long ContaString(const QString& text, const QString& part)
{
    if (text.isEmpty() || part.isEmpty())
        return 0;
    long count = 0;
    // Moving on by one character, not by the length of part, counts overlaps: "aaa" holds "aa"
    // twice.
    for (qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(part, at + 1, Qt::CaseInsensitive))
        ++count;
    return count;
}

QString EstraiStringa(const QString& text, const QString& openDelimiter, const QString& closeDelimiter)
{
    QString result;
    guarded(QStringLiteral("ModGenerale_EstraiStringa"), [&] {
        if (text.isEmpty())
            return;
        const int open = vb::InStr(text, openDelimiter);
        // In "Roma (RM)" open is 6 and close, sought from 7, is 9, so Mid takes 2 characters from
        // 7. Without an opening delimiter open is 0 and the search starts at 1.
        const int close = vb::InStr(open + 1, text, closeDelimiter);
        if (open == 0 && close == 0)
            return;
        // An opening delimiter without its closing one has no length to take.
        if (close == 0)
            vb::raise(vb::ErrNo::InvalidProcedureCall);
        result = vb::Mid(text, open + 1, close - open - 1);
    });
    return result;
}

bool IsBlank(const vb::Variant& value)
{
    // A number's or a date's text is never blank; no need to write it out.
    if (value.isNumericType() || value.type() == vb::VarType::Date)
        return false;
    bool blank = false;
    // A conversion that raises leaves blank false, so a value that gives no text counts as filled.
    skipFailure([&] {
        blank = value.isNull() || value.isEmpty() || vb::Trim(value.toString()).isEmpty();
    });
    return blank;
}

bool IsCurrency(const QString& text)
{
    return skipFailure([&] { vb::CCur(vb::Variant(text)); });
}

} // namespace ModGenerale

namespace ModDocumenti {

QString SwitchString2(QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    // text stays unchanged until the loop ends, so positions found in it remain valid; from skips
    // past each match. For "a&b&" it goes 0, 2, 4.
    for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, from)) {
        result += text.mid(from, at - from) + replacement;
        from = at + find.size();
    }
    text = result + text.mid(from);
    return text;
}

} // namespace ModDocumenti
