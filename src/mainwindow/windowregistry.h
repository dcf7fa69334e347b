#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The windows that the main window opens by their name (the kept filters and
// print dialog, the year and letterhead windows): a factory registered for
// each name makes them. A name without a factory opens nothing, and the
// opener goes on without the window.
namespace WindowRegistry {

// Makes a new, hidden instance of the window, owned by parent.
using Factory = std::function<QWidget*(QWidget* parent)>;

// Registers (or replaces) the factory of the window named name; an empty
// factory removes it.
void registerWindow(const QString& name, Factory factory);

// A new instance of the named window, or nullptr while no factory is
// registered for it.
QWidget* create(const QString& name, QWidget* parent);

// Whether a factory is registered under the name.
bool isRegistered(const QString& name);

// The names that have a factory, in alphabetical order.
QStringList names();

} // namespace WindowRegistry
