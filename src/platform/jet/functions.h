#pragma once

struct sqlite3;

namespace jet {

// Registers on db the JETNOCASE collation, LIKE without regard to case and
// the old engine's functions (as JET_<NAME>, the names the translator writes).
void registerFunctions(sqlite3* db);

} // namespace jet
