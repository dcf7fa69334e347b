#include "strings.h"

#include "error.h"

namespace vb {

namespace {

void requirePositive(int value)
{
    if (value < 1)
        raise(ErrNo::InvalidProcedureCall);
}

void requireNonNegative(int value)
{
    if (value < 0)
        raise(ErrNo::InvalidProcedureCall);
}

bool sameChar(QChar a, QChar b, CompareMethod method)
{
    return a == b || (method == CompareMethod::Text && a.toCaseFolded() == b.toCaseFolded());
}

// Whether what occurs in text at index (0-based), one code unit against
// one, so that positions stay those of the original text.
bool matchesAt(const QString& text, qsizetype index, const QString& what, CompareMethod method)
{
    if (index < 0 || index + what.size() > text.size())
        return false;
    for (qsizetype i = 0; i < what.size(); ++i)
        if (!sameChar(text[index + i], what[i], method))
            return false;
    return true;
}

// 0-based index of what in text from index from, -1 when absent.
qsizetype findFrom(const QString& text, const QString& what, qsizetype from, CompareMethod method)
{
    for (qsizetype i = from; i + what.size() <= text.size(); ++i)
        if (matchesAt(text, i, what, method))
            return i;
    return -1;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

} // namespace

QString Mid(const QString& text, int start)
{
    requirePositive(start);
    return text.mid(start - 1);
}

QString Mid(const QString& text, int start, int length)
{
    requirePositive(start);
    requireNonNegative(length);
    if (start > text.size())
        return QString();
    return text.mid(start - 1, length);
}

QString Left(const QString& text, int length)
{
    requireNonNegative(length);
    return text.left(length);
}

QString Right(const QString& text, int length)
{
    requireNonNegative(length);
    return text.right(length);
}

int Len(const QString& text)
{
    return static_cast<int>(text.size());
}

int InStr(const QString& text, const QString& what, CompareMethod method)
{
    return InStr(1, text, what, method);
}

int InStr(int start, const QString& text, const QString& what, CompareMethod method)
{
    requirePositive(start);
    if (start > text.size())
        return 0;
    if (what.isEmpty())
        return start;
    return static_cast<int>(findFrom(text, what, start - 1, method) + 1);
}

int InStrRev(const QString& text, const QString& what, int start, CompareMethod method)
{
    if (start == 0 || start < -1)
        raise(ErrNo::InvalidProcedureCall);
    const qsizetype end = start == -1 ? text.size() : start;   // the match ends at or before end
    if (end > text.size())
        return 0;
    if (what.isEmpty())
        return static_cast<int>(end);
    for (qsizetype i = end - what.size(); i >= 0; --i)
        if (matchesAt(text, i, what, method))
            return static_cast<int>(i + 1);
    return 0;
}

int StrComp(const QString& a, const QString& b, CompareMethod method)
{
    const int result = QString::compare(a, b, method == CompareMethod::Text ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QString Replace(const QString& text, const QString& find, const QString& replacement, int start, int count,
                CompareMethod method)
{
    requirePositive(start);
    if (count < -1)
        raise(ErrNo::InvalidProcedureCall);
    if (start > text.size())
        return QString();
    const QString tail = text.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return tail;
    QString result;
    qsizetype from = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype at = findFrom(tail, find, from, method);
        if (at < 0)
            break;
        result += QStringView(tail).mid(from, at - from);
        result += replacement;
        from = at + find.size();
        ++done;
    }
    result += QStringView(tail).mid(from);
    return result;
}

QString LTrim(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.mid(i);
}

QString RTrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.left(end);
}

QString Trim(const QString& text)
{
    return LTrim(RTrim(text));
}

QString UCase(const QString& text) { return text.toUpper(); }
QString LCase(const QString& text) { return text.toLower(); }

QString Space(int count)
{
    requireNonNegative(count);
    return QString(count, QLatin1Char(' '));
}

QString String(int count, QChar character)
{
    requireNonNegative(count);
    return QString(count, character);
}

QString String(int count, const QString& character)
{
    if (character.isEmpty())
        raise(ErrNo::InvalidProcedureCall);
    return String(count, character[0]);
}

namespace {

// One "[...]" list starting at pattern[open]; returns the index after its
// "]" and whether c belongs to it.
qsizetype matchList(const QString& pattern, qsizetype open, QChar c, bool& matched)
{
    qsizetype i = open + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool inList = false;
    while (true) {
        if (i >= pattern.size())
            raise(ErrNo::InvalidPatternString);
        const QChar p = pattern[i];
        if (p == QLatin1Char(']'))
            break;
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-') && pattern[i + 2] != QLatin1Char(']')) {
            const QChar low = p;
            const QChar high = pattern[i + 2];
            if (high < low)
                raise(ErrNo::InvalidPatternString);
            inList = inList || (c >= low && c <= high);
            i += 3;
        } else {
            inList = inList || c == p;
            ++i;
        }
    }
    matched = inList != negate;
    return i + 1;
}

// Checks that every "[" of the pattern has its "]", so that a bad pattern
// fails whatever the text.
void checkPattern(const QString& pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('['))
            continue;
        const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0)
            raise(ErrNo::InvalidPatternString);
        i = close;
    }
}

// Whether the pattern element at p (one character, "?", "#" or a "[...]"
// list) takes the character c; next is the index after the element.
bool matchesOne(const QString& pattern, qsizetype p, QChar c, qsizetype& next)
{
    const QChar pc = pattern[p];
    if (pc == QLatin1Char('[')) {
        bool matched = false;
        next = matchList(pattern, p, c, matched);
        return matched;
    }
    next = p + 1;
    if (pc == QLatin1Char('?'))
        return true;
    if (pc == QLatin1Char('#'))
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return c == pc;
}

// Every element but "*" takes exactly one character, so on a mismatch only
// the last "*" needs to take one character more: what an earlier "*" could
// take instead, the last one can take as well. The match costs at most
// text x pattern steps, whatever the pattern.
bool likeFrom(const QString& text, const QString& pattern)
{
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype afterStar = -1;   // the pattern index after the last "*" passed
    qsizetype starTook = 0;     // where in the text that "*" stopped taking
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
                ++p;
            afterStar = p;
            starTook = t;
            continue;
        }
        qsizetype next = 0;
        if (p < pattern.size() && matchesOne(pattern, p, text[t], next)) {
            p = next;
            ++t;
            continue;
        }
        if (afterStar < 0)
            return false;
        p = afterStar;
        t = ++starTook;
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

bool Like(const QString& text, const QString& pattern)
{
    checkPattern(pattern);
    return likeFrom(text, pattern);
}

} // namespace vb
