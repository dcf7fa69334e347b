#pragma once

#include <QString>

struct sqlite3;

namespace ado {

// Turns an SQLite failure into the run-time error the program branches on.
// The description never carries the SQL text or a value from it: SQLite's
// own message is used only when it names schema objects alone.
[[noreturn]] void raiseSqliteError(sqlite3* db, int resultCode, const QString& source);

// The description of a failure code, safe to show and to log.
QString describeSqliteError(sqlite3* db, int resultCode, long* errorNumber);

} // namespace ado
