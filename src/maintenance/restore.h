#pragma once

#include <QString>

// Putting a backup copy in the place of the current database.

namespace maintenance {

// The newest backup copy of the database in use in folder: among the files
// of the folder in name order, the copy of ModIni::PathDb
// (ModApertura::CopiaDelDatabase) made last (maintenance::madeBefore: by the
// moment it records, whatever its file's date, a copy recorded as made later
// than now never before the copies made since); a later name wins on equal
// moments.
// Empty when there is none. Copies of other databases sharing the folder are
// never taken.
QString CopiaPiuRecente(const QString& folder);

// The utility window's restore. path is "recente" for the newest copy of
// backupFolder (the text of txtDirRecuperaBackup), or a folder whose copy is
// the file chosenFile of that folder (the file the selected row of
// lstFileName stands for, empty when no row is selected); a folder is
// written to the INI key "Database"/"pathBck". A folder without any backup
// copy is told that the restore did not succeed; one holding copies of other
// databases only is told so, pointing to the choice of a copy. Asks for
// confirmation (No the default), naming the copy and the time it was made,
// and for a copy not known to be of the database in use whose it is and the
// database it replaces, then
// replaces ModIni::PathDb with the copy marked as a working database. On
// return path holds the copy used, when one was found. True only when the
// restored file is in place, intact and marked; on any failure the database
// the program had is in place and open again. Refused (false, no box) to a
// user who may not change data (maintenance::maintenanceAllowed).
bool RecuperaCopia(QString& path, const QString& backupFolder, const QString& chosenFile);

} // namespace maintenance
