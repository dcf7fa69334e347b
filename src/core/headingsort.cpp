#include "core/headingsort.h"

namespace core {

void headingClicked(HeadingSort& sort, const QString& key, const QString& label)
{
    if (key.isEmpty())
        return;
    const auto same = [](const QString& a) {
        return [a](const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    };
    const bool first = !sort.keys.isEmpty() && same(key)(sort.keys.first());
    sort.keys.removeIf(same(key));
    sort.labels.removeIf(same(label));
    if (first)
        return;
    sort.keys.prepend(key);
    sort.labels.prepend(label);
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
