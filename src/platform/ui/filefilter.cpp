/*
 * Turns a bar-separated filter text into description and pattern pairs, and each pair into Qt's
 * name filter form.
 */
#include "platform/ui/filefilter.h"

namespace ui {

QString FileFilter::qtNameFilter() const
{
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QList<FileFilter> parseFileFilter(const QString& filter)
{
    QList<FileFilter> result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps by pairs, so a last description with no partner is left out; an empty filter splits
    // into one part and gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter entry;
        entry.description = parts[i].trimmed();
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) {
            if (!pattern.trimmed().isEmpty())
                entry.patterns << pattern.trimmed();
        }
        if (!entry.patterns.isEmpty())
            result << entry;
    }
    return result;
}

} // namespace ui
