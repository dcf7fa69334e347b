#pragma once

#include <QString>

// The work files of the operations on the working database (backup copies,
// restore, compaction, default rows), named in one place, and their removal
// when the program ended in the middle of an operation.
namespace core {

// Beside the working database during a restore: the copy of the database the
// program had, and the restored file being made ready.
QString restoreSafetyCopy(const QString& database);
QString restoreWorkFile(const QString& database);
// Beside a backup copy while it is written and checked.
QString backupWorkFile(const QString& copy);
// In the program folder: the compacted copy, and the copy taken before the
// default rows are written.
QString compactionWorkFile();
QString defaultRowsSafetyCopy();

// True for the name of an automatic copy of database: its name, "-", the date
// (and time) of the copy, ".mdb".
bool isAutomaticCopyName(const QString& fileName, const QString& database);

// Removes what the operations on database left behind when the program was
// stopped in the middle of one: the work files above with their journals, and
// the hidden work files of copies into the working database, the program's
// work files and the automatic copies in backupFolder. Nothing else goes, and
// only plain files of this user. It runs only on a working database that is
// whole and that no connection has open; a working database that is not whole
// is replaced first by the restore's safety copy when that copy is whole (it
// is then the one whole copy of the database). Returns false, removing
// nothing, when the working database is neither whole nor put back whole, or
// is in use. When nothing is left behind it returns true at once, without
// reading the database. Never raises.
bool clearLeftovers(const QString& database, const QString& backupFolder);
// The same for the working database (ModIni::PathDb) and the backup folder
// the INI file names: at the start, and before each operation that makes
// work files.
bool clearLeftovers();

} // namespace core
