#include "platform/jet/textcompare.h"

#include <QList>

namespace jet {

namespace {

// Case folded, split in base letters (primary) and the full decomposition
// (secondary, so that accents still order and distinguish).
struct SortKey {
    QString primary;
    QString secondary;
};

SortKey sortKey(const QString& text)
{
    SortKey key;
    key.secondary = text.toCaseFolded().normalized(QString::NormalizationForm_D);
    key.primary.reserve(key.secondary.size());
    for (QChar c : key.secondary)
        if (c.category() != QChar::Mark_NonSpacing)
            key.primary.append(c);
    return key;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

bool isAscii(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

} // namespace

int compareText(const QString& a, const QString& b)
{
    const SortKey ka = sortKey(a);
    const SortKey kb = sortKey(b);
    const int primary = ka.primary.compare(kb.primary);
    if (primary != 0)
        return sign(primary);
    return sign(ka.secondary.compare(kb.secondary));
}

int compareUtf8(const char* a, int aLength, const char* b, int bLength)
{
    if (isAscii(a, aLength) && isAscii(b, bLength)) {
        const int common = std::min(aLength, bLength);
        for (int i = 0; i < common; ++i) {
            const char x = lower(a[i]), y = lower(b[i]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return sign(aLength - bLength);
    }
    return compareText(QString::fromUtf8(a, aLength), QString::fromUtf8(b, bLength));
}

namespace {

// A character class of a pattern, [abc], [a-z] or [!abc], written between
// pattern[open] and pattern[close]: whether it admits c.
bool classAdmits(const QString& pattern, qsizetype open, qsizetype close, QChar c)
{
    qsizetype i = open + 1;
    const bool negated = pattern[i] == u'!' && i + 1 < close;
    if (negated)
        ++i;
    bool found = false;
    for (; i < close; ++i) {
        if (i + 2 < close && pattern[i + 1] == u'-') {
            found = found || (c >= pattern[i] && c <= pattern[i + 2]);
            i += 2;
        } else {
            found = found || c == pattern[i];
        }
    }
    return found != negated;
}

// The closing bracket of a class opened at pattern[open]; -1 when there is
// none and the bracket stands for itself.
qsizetype classEnd(const QString& pattern, qsizetype open)
{
    return open + 2 < pattern.size() ? pattern.indexOf(u']', open + 2) : -1;
}

} // namespace

bool likeMatch(const QString& text, const QString& pattern, QChar escape)
{
    const QString t = text.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    // Classic two-pointer match with one back-track point for the last "%":
    // linear in practice, at worst text length times pattern length.
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const QChar c = p[pi];
            if (!escape.isNull() && c == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (c == u'%') {
                starP = pi++;
                starT = ti;
                continue;
            } else if (const qsizetype close = c == u'[' ? classEnd(p, pi) : -1; close >= 0) {
                if (classAdmits(p, pi, close, t[ti])) {
                    pi = close + 1;
                    ++ti;
                    continue;
                }
            } else if (c == u'_' || c == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP + 1;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

} // namespace jet
