#pragma once

#include "core/programconnection.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

// The backup copies of the database file: the automatic copy at opening or
// closing, the copy procedure every copy goes through (it marks the copy
// "BACKUP" in the marker table Narb), the clean-up of old copies and the two
// tests it relies on.

namespace ModApertura {

// The automatic copy due now: atOpening is true from the main window's load,
// false from its unload. Settings CREA_BCK_AUTO, APERTURA and UNO_AL_GIORNO
// are read from the current database, the folder from the INI key
// "Database"/"pathBck". Copies are named <database name>-yyyyMMdd.mdb (one a
// day) or <database name>-yyyyMMdd-hhnnss.mdb, or take a name of their own
// when another file has that name (automaticCopyTarget); one a day, none is
// made when today's copy of this database is there under one of those
// names (a copy of any other name, a manual one, does not count). Each flag
// is read by the rule of the Yes/No settings (a text no conversion reads as
// Yes or No takes its default). Failures are reported.
void CreaBckAuto(bool apertura);

// Copies the current database (ModIni::PathDb) to file, marks the copy (with
// the database it was made from, core/databasemark.h) and checks it, then
// reopens the program's connection and cleans up the folder of file. Asks
// before creating a missing folder or replacing a file; a folder where files
// cannot be renamed or removed is refused with its reason, nothing written. True only when the
// copy is complete, intact and marked. Refused (false, no box) to a user who
// may not change data (maintenance::maintenanceAllowed), and while the
// database in use is a backup copy (ModIni::DatabaseCopiaDiBackup), as the
// automatic copy is.
bool CreaCopia(const QString& file);

// Deletes the oldest backup copies of the database in use in the folder of
// file (CopiaDelDatabase, by the moment each copy was made, maintenance::
// BackupCopy) until at most ModGlobali::NBCK of them remain; the copies of
// other databases sharing the folder are neither counted nor deleted.
// file is the copy just made: it is never deleted and counts as one of those
// kept, so a count below 1 keeps it alone. Copies in use and files that are
// not backup copies are never deleted, nor, whatever its mark, the database
// in use, the one the INI file names or a file made read-only. Nothing when
// NBCK is -1 or PULIZIABCK is off.
void PuliziaBck(const QString& file);

// True when path opens as a database and its marker reads "BACKUP" (letter
// case counts). Never shows a message; never writes to the file.
bool BckValido(const QString& path);

// True when path is a backup copy of the database file database: the copy
// records that database. A copy that records none (made before copies
// recorded their database) counts when its name is one the automatic copy
// gives the copies of database (<name>-yyyyMMdd.mdb, <name>-yyyyMMdd-hhnnss.mdb).
bool CopiaDelDatabase(const QString& path, const QString& database);

// When the copy was made (maintenance::madeShown); for a file that is no
// backup copy, its creation time.
QString DataCopia(const QString& path);

} // namespace ModApertura

namespace ModGenerale {

// True when the file is in use by some connection, or cannot be tested.
bool DbAperto(const QString& path);

} // namespace ModGenerale

namespace maintenance {

// A backup copy as what it records tells it.
struct BackupCopy {
    QString path;
    QString origin;               // the database it records; empty when it records none
    QDateTime made;               // the moment it records, else its file's creation time
    bool ofDatabaseInUse = false; // ModApertura::CopiaDelDatabase(path, ModIni::PathDb)
};

// The file path as a backup copy; nothing when it is not one (its marker
// does not read "BACKUP", it does not open). Never writes, never shows a
// message.
std::optional<BackupCopy> backupCopy(const QString& path);

// Where the automatic copy of the database in use goes in folder now:
// path is the name the copy is given (<database name>-yyyyMMdd.mdb, or
// <database name>-yyyyMMdd-hhnnss.mdb when not oneADay). A name taken by any
// other file (the copy of another database of the same name sharing the
// folder) gives a name of its own: "-2", "-3" ... before ".mdb".
// ownCopyExists is true when the copy due now is there already: one of
// those names, up to the first free one, holds a copy of the database in use
// (by what it records, never by its name). A copy of this database under any
// other name (a manual copy) is not the copy due now.
struct AutomaticCopyTarget {
    QString path;
    bool ownCopyExists = false;
};
AutomaticCopyTarget automaticCopyTarget(const QString& folder, const QString& database, bool oneADay);

// Whether copy a was made before copy b, by the moments they record. A copy
// recorded as made later than now (made while the clock ran ahead, or before
// it was set back) counts as made before every copy recorded up to now: it is
// never "the newest" over the copies made since, and the clean-up deletes it
// before them.
bool madeBefore(const BackupCopy& a, const BackupCopy& b);

// The backup copies among the files of folder, in name order.
std::vector<BackupCopy> backupCopiesIn(const QString& folder);

// When copy was made (BackupCopy::made), as the restore list and its
// question show it.
QString madeShown(const BackupCopy& copy);

// Whose copy is, in the words the restore list uses: "copia di questo
// database", "copia di" and the quoted database it records, or "database non
// indicato" for a copy that records none and is not named as this database's
// automatic copies are.
QString whoseCopy(const BackupCopy& copy);

// Whether the logged-in user may change the settings and maintain the
// database: levels 2 and 3. Level 1 may only view and print; level 0 means
// nobody has logged in. The one rule of the menu items Impostazioni and
// Manutenzione, of the settings and utility windows and of every operation
// behind them, which check it themselves whatever state the menu is in.
bool maintenanceAllowed();

// The box telling that another program holds the database.
void showDatabaseInUse();

// Runs an operation on the database file and answers whether it completed.
// When it fails, the database held by another program (error 70) gets its
// own box, anything else the standard error report under routine.
bool guardedFileOperation(const QString& routine, const std::function<void()>& operation);

// Runs an operation on the whole database file (a copy, a compaction, a
// restore, a table rebuilt under a safety copy), whichever path asks for it,
// once every window that holds data of the file was brought to a safe state:
// each child window closed after its own question. False, after the message
// titled title, when a window stays open with edits not saved: the operation
// does not run. Afterwards the windows kept loaded show the file as it is.
// done: what the operation did before and keeps, said in the message of a
// stop (core::DataChange::fatto).
bool onWholeDatabase(const QString& title, const std::function<bool()>& operation, const QString& done = {});

// A copy as ModApertura::CreaCopia makes it, asked after done (settings
// stored): a window that stops it is told with what was done.
bool copyAfter(const QString& file, const QString& done);

} // namespace maintenance
