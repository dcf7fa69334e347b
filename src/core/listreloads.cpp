/*
 * Keeps the tags in one set for the whole program, so clear must run before each save begins to
 * note.
 */
#include "core/listreloads.h"

#include <QSet>

namespace core::listreloads {

namespace {

QSet<QString>& reloaded()
{
    static QSet<QString> tags;
    return tags;
}

} // namespace

void clear()
{
    reloaded().clear();
}

void note(const QString& tag)
{
    reloaded().insert(tag);
}

bool noted(const QString& tag)
{
    return reloaded().contains(tag);
}

} // namespace core::listreloads
