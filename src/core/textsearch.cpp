/*
 * Upper-cases both sides and lets vb::Like compare them.
 */
#include "core/textsearch.h"

#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace core {

bool holdsSearch(const QString& text, const QString& searched)
{
    // With the stars around it, "ros" finds "Rossi", and an empty search matches everything.
    const QString pattern = QLatin1Char('*') + searched.toUpper() + QLatin1Char('*');
    try {
        return vb::Like(text.toUpper(), pattern);
    } catch (const vb::Error& error) {
        if (error.number != vb::ErrNo::InvalidPatternString)
            throw;
        return text.contains(searched, Qt::CaseInsensitive);
    }
}

} // namespace core
