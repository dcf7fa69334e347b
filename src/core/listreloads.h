#pragma once

#include <QString>

// The lists, by tag, that a document's save has reloaded. The main window's
// Salva reloads the register and the instalments after any document's save;
// it leaves alone a list that the save reloaded itself, so that each list is
// read once per save.
namespace core::listreloads {

// A save is about to run: no list reloaded yet.
void clear();
// The save reloaded the list tagged tag.
void note(const QString& tag);
bool noted(const QString& tag);

} // namespace core::listreloads
