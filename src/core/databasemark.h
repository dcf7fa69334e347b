#pragma once

#include <QDateTime>
#include <QString>

namespace ado { class Connection; }

// The marker table Narb tells a working database from a backup copy: its one
// row reads "BACKUP" in a copy the program made, and "Narb" in a file the
// program works in. A backup copy also records, in the column ORIGINE of that
// row, the database file it was made from (the full path of the file, links
// resolved), and in DATA_COPIA the moment it was made, so that a restore and
// a clean-up take only the copies of the database in use and know which of
// them was made last, whatever their files' dates say; copies made before the
// program recorded these carry no columns or empty ones.
//
// Each procedure works on a connection already open on the file and raises
// vb::Error when the marker cannot be read or written (-2147217865 for a
// file without the marker table). The marks change the existing row, and
// write one into a table left without any.
namespace core {

// What the marker row of a file says.
struct DatabaseMark {
    bool backupCopy = false;   // it reads "BACKUP", letter case counted
    QString origin;            // the database a copy was made from; empty when not recorded
    QDateTime made;            // when a copy was made; invalid when not recorded
};

// Adds the columns of the record to the marker table of a file made before
// copies recorded their database and moment (a copy just made of such a
// database); the columns it has already stay as they are.
void addCopyRecordColumns(const QString& file);

// Writes "BACKUP" into the marker row, origin as the database the copy was
// made from and made as the moment it was made; the file carries the columns
// of the record.
void markAsBackupCopy(ado::Connection& connection, const QString& origin, const QDateTime& made);

// Writes "Narb" into the marker row.
void markAsWorkingDatabase(ado::Connection& connection);

// The marker row; a table without rows reads as a working database. Never
// writes.
DatabaseMark readMark(ado::Connection& connection);

// The marker row of a file, read on a connection of its own that only reads;
// nothing (a working database's mark) when the file does not open or has no
// marker. Never shows a message.
DatabaseMark readMarkOf(const QString& file);

// True when the marker row reads "BACKUP", letter case counted; false when
// the table has no row. Never writes.
bool markedAsBackupCopy(ado::Connection& connection);

// How a file is named when it is recorded as the database a copy was made
// from: its full path with links resolved, or the cleaned absolute path of a
// file that does not exist.
QString databaseIdentity(const QString& path);

} // namespace core
