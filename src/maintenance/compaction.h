#pragma once

#include <QString>

// Compacting the database file.

namespace ModGenerale {

// Compacts the database file dbPath in place; the caller has closed the
// program's connection. The compacted file is written to the compaction's
// work file in the program's work folder (core::compactionWorkFile),
// checked, and only then put in the place of dbPath in one step, so a
// failure at any moment leaves dbPath as it was. A work file left by an
// earlier failure is removed first (never dbPath itself). On failure shows
// "Errore durante il tentativo di compattazione del database: ..." and
// returns false.
bool CompattaDatabase(const QString& dbPath);

} // namespace ModGenerale

namespace maintenance {

// The utility window's compaction of the current database: closes the
// program's connection, compacts ModIni::PathDb, and opens the connection
// again whatever the result. Refused (false, no box) to a user
// who may not change data (maintenance::maintenanceAllowed).
bool CompattaDb();

} // namespace maintenance
