#include "core/headingsort.h"

namespace core {

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

qsizetype indexOf(const QStringList& keys, const QString& key)
{
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (same(keys[i], key))
            return i;
    return -1;
}

bool sameKeys(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

// sort's keys clicked to the front, with their words: the shortest head of
// its keys after which the default keys follow, those of the head left out,
// in their default order. Keys that follow the default order nowhere are all
// clicked ones.
HeadingSort clickedHead(const HeadingSort& sort, const HeadingSort& defaults)
{
    for (qsizetype length = 0; length <= sort.keys.size(); ++length) {
        const QStringList head = sort.keys.mid(0, length);
        QStringList rest;
        for (const QString& key : defaults.keys)
            if (indexOf(head, key) < 0)
                rest << key;
        if (sameKeys(sort.keys.mid(length), rest))
            return {head, sort.labels.mid(0, length)};
    }
    return sort;
}

} // namespace

void headingClicked(HeadingSort& sort, const HeadingSort& defaults, const QString& key, const QString& label)
{
    if (key.isEmpty())
        return;
    HeadingSort head = clickedHead(sort, defaults);
    const qsizetype at = indexOf(head.keys, key);
    if (at >= 0) {
        head.keys.removeAt(at);
        if (at < head.labels.size())
            head.labels.removeAt(at);
    }
    if (at != 0) {
        head.keys.prepend(key);
        head.labels.prepend(label);
    }
    sort = head;
    for (qsizetype i = 0; i < defaults.keys.size(); ++i) {
        if (indexOf(head.keys, defaults.keys[i]) >= 0)
            continue;
        sort.keys << defaults.keys[i];
        sort.labels << defaults.labels.value(i);
    }
}

QString joinKeys(const QStringList& keys)
{
    return keys.join(QStringLiteral(", "));
}

QStringList splitKeys(const QString& keys)
{
    QStringList parts;
    for (const QString& part : keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts;
}

} // namespace core
