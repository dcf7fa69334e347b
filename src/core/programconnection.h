#pragma once

#include "core/databasechecks.h"

// The program's one connection (ModGlobali::Connessione) is opened in one way
// only: on ModIni::PathDb, with client-side cursors. The start, the change of
// database and every maintenance operation that replaces the file use these.
// A file opened for writing that is marked as a backup copy gets the working
// database's mark as it opens (core/databasemark.h): from then on it is the
// user's work, never an old copy for a clean-up to delete.
namespace core {

// Opens a new program connection on ModIni::PathDb.
void openProgramConnection();

// The start's opening: the checks of checkDatabase run on the new program
// connection itself, before it may write anything to the file, so that the
// file's schema is read once. A file that does not open, or fails the
// checks, is left as it was (the failure to open reported as checkDatabase
// reports it) and the connection stays closed: the answer is then not
// valid. A file the program may not write opens for reading only.
DatabaseCheck openCheckedProgramConnection();

// Closes the program connection when it is open; closing folds the journal
// into the file, so the file can then be copied, restored or compacted.
void closeProgramConnection();

} // namespace core
