/*
 * Keeps one program-wide table from window name to factory; create() looks the name up and runs
 * its factory, so a window can be opened only after registerWindow() has stored one for it.
 */
#include "mainwindow/windowregistry.h"

#include <QHash>
#include <QWidget>

namespace WindowRegistry {

namespace {
QHash<QString, Factory>& factories()
{
    // Built on first use, so registering works whatever order static objects start in.
    static QHash<QString, Factory> registered;
    return registered;
}
} // namespace

void registerWindow(const QString& name, Factory factory)
{
    if (factory)
        factories().insert(name, std::move(factory));
    else
        factories().remove(name);
}

QWidget* create(const QString& name, QWidget* parent)
{
    const auto found = factories().constFind(name);
    if (found == factories().constEnd())
        return nullptr;
    QWidget* window = (*found)(parent);
    if (window && window->objectName().isEmpty())
        window->setObjectName(name);
    return window;
}

bool isRegistered(const QString& name)
{
    return factories().contains(name);
}

QStringList names()
{
    QStringList registered = factories().keys();
    registered.sort();
    return registered;
}

} // namespace WindowRegistry
