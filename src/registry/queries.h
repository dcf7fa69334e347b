#pragma once

#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

#include <QString>
#include <initializer_list>

// The registry's statements on the program's connection, every value bound
// to a ? of the text, so that no value read or typed changes what they do.
namespace registry {

// A static snapshot of sql's rows; writable ones can be changed and written
// back (AddNew, Update, Delete).
ado::Recordset apri(const QString& sql, std::initializer_list<vb::Variant> values, bool writable = false);

// Runs a statement that returns no rows.
void esegui(const QString& sql, std::initializer_list<vb::Variant> values);

// The first field of the first row, Empty when there is none.
vb::Variant valore(const QString& sql, std::initializer_list<vb::Variant> values);

} // namespace registry
