#pragma once

#include <QString>

// The work files of the operations on the working database (backup copies,
// restore, compaction, default rows), named in one place, and their removal
// when the program ended in the middle of an operation.
//
// Every work file lives in the program's own work folder, under a name that
// is no database's: no chooser takes that folder, so whatever stands at a
// work file's name there is the program's. A database or a copy the user
// keeps anywhere else, whatever its name, is never a work file.
namespace core {

// The work folder: ".lavoro" in the program folder, hidden and owner-only,
// made when first asked for.
QString workFolder();

// True when path is the work folder or lies below it, however it is written
// (relative parts, links): a path that does not exist yet counts by the
// folders above it that do. False for an empty path.
bool insideWorkFolder(const QString& path);

// The refusal of a chooser's answer inside the work folder: shows why and
// returns true; false, showing nothing, for any other path.
bool refusedAsWorkFolder(const QString& path);

// The restore's copy of database, taken before the database is replaced and
// put back when the restored file cannot be used; its name tells which
// database it belongs to.
QString restoreSafetyCopy(const QString& database);
// The restored file being made ready.
QString restoreWorkFile();
// A backup copy while it is written and checked.
QString backupWorkFile();
// The compacted copy.
QString compactionWorkFile();
// The copy taken before default rows are written.
QString defaultRowsSafetyCopy();

// Deletes a work file with its journals (ado::removeDatabaseFile: missing
// files are no failure, links and other users' files stay). Raises vb::Error
// instead when path is the database in use or the file the INI file names:
// those are never a work file, wherever they stand.
void removeWorkFile(const QString& path);

// True for the name of an automatic copy of database: its name, "-", the date
// (and time) of the copy, ".mdb".
bool isAutomaticCopyName(const QString& fileName, const QString& database);

// Removes what the operations on database left behind when the program was
// stopped in the middle of one: the work files above with their journals, and
// the hidden work files of copies into the working database and of automatic
// copies into backupFolder. Nothing else goes, never the database in use or
// the file the INI file names, and only plain files of this user. It runs
// only on a working database that is whole and that no connection has open;
// a working database that is not whole is replaced first by its restore
// safety copy when that copy is whole (it is then the one whole copy of the
// database). Returns false, removing nothing, when the working database is
// neither whole nor put back whole, or is in use. When nothing is left behind
// it returns true at once, without reading the database. Never raises.
bool clearLeftovers(const QString& database, const QString& backupFolder);
// The same for the working database (ModIni::PathDb) and the backup folder
// the INI file names: at the start, and before each operation that makes
// work files.
bool clearLeftovers();

} // namespace core
