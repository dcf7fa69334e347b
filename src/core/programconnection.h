#pragma once

#include "core/databasechecks.h"

// The program's one connection (ModGlobali::Connessione) is opened in one way
// only: on ModIni::PathDb, with client-side cursors. The start, the change of
// database and every maintenance operation that replaces the file use these.
//
// A file marked as a backup copy that the user chose as the database (the
// start, Cambia database) is opened only after the user said what it is for:
// to work in it, when it takes the working database's mark as it opens
// (core/databasemark.h) and is the user's work from then on, never an old
// copy for a clean-up to delete; or only to view it, when it opens for
// reading only and stays a copy (ModIni::DatabaseCopiaDiBackup).
namespace core {

// Opens a new program connection on ModIni::PathDb, the database already in
// use: no question; a backup copy being viewed opens for reading only again.
void openProgramConnection();

// Opens a new program connection on ModIni::PathDb as the database the user
// has just chosen, already checked (Cambia database, the choice at the
// start): a file marked as a backup copy that the program may write asks
// first whether to work in it or only to view it.
void openChosenProgramConnection();

// The start's opening: the checks of checkDatabase run on the new program
// connection itself, before it may write anything to the file, so that the
// file's schema is read once. A file that does not open, or fails the
// checks, is left as it was (the failure to open reported as checkDatabase
// reports it) and the connection stays closed: the answer is then not
// valid (its missing still names what the file lacks of the schema). A
// file the program may not write opens for reading only; a backup
// copy asks first, as openChosenProgramConnection does.
DatabaseCheck openCheckedProgramConnection();

// Closes the program connection when it is open; closing folds the journal
// into the file, so the file can then be copied, restored or compacted.
void closeProgramConnection();

} // namespace core
