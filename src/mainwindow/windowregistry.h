#pragma once

#include <QString>
#include <functional>

class QWidget;

// The windows that the main window opens by name and that belong to other
// parts of the program (the kept filters and print dialog, the year, letterhead,
// settings, maintenance and information windows). Each part registers a
// factory for its window when it joins the program; until then the opener
// finds no factory and goes on without the window.
namespace WindowRegistry {

// Makes a new, hidden instance of the window, owned by parent.
using Factory = std::function<QWidget*(QWidget* parent)>;

// Registers (or replaces) the factory of the window named name; an empty
// factory removes it.
void registerWindow(const QString& name, Factory factory);

// A new instance of the named window, or nullptr while no factory is
// registered for it.
QWidget* create(const QString& name, QWidget* parent);

} // namespace WindowRegistry
