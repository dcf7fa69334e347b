#pragma once

// The program's one connection (ModGlobali::Connessione) is opened in one way
// only: on ModIni::PathDb, with client-side cursors. The start, the change of
// database and every maintenance operation that replaces the file use these.
namespace core {

// Opens a new program connection on ModIni::PathDb.
void openProgramConnection();

// Closes the program connection when it is open; closing folds the journal
// into the file, so the file can then be copied, restored or compacted.
void closeProgramConnection();

} // namespace core
