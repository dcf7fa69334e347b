#pragma once

#include <QString>

namespace os { class DriveProbe; }

// Finding the database: the path stored in the INI file, the first-run
// choice, the later change of database, and the creation of a new database
// from the empty-database template. The chosen path lives in ModIni::PathDb
// (core/globals.h).
namespace ModIni {

// Reads the database path from the INI file; when the file, the key or the
// database is missing, runs the first-run choice, and ends the program when
// that is abandoned.
void Init();

// ModIni::PathDb from the INI key [Database] pathdb; true when not empty.
bool LeggeNomeDB();

// Lets the user choose or create a database (after the welcome pages when
// firstRun). True when a file was chosen, passed every check and was stored
// in ModIni::PathDb and in the INI file.
bool SetDBname(bool firstRun);

// Copies the template to path; true when the file is there afterwards. A
// missing folder (one level) is created first.
bool CreaDatabase(const QString& path);

// The empty-database template.
QString PercorsoModello();

// path names the template (letter case ignored, links followed).
bool IsModello(const QString& path);

// The drive check asks probe about the kind of drive a path lies on (nullptr:
// the machine's own mount table). For tests.
void setDriveProbe(const os::DriveProbe* probe);

} // namespace ModIni

namespace startup {

// Whether the file opens as a database at all. A file that does not (one of
// another kind, a damaged one) is told in a box with title, in the same words
// at the start and in the choice; nothing is written to it.
bool opensAsDatabase(const QString& path, const QString& title = QStringLiteral("Alert"));

} // namespace startup
