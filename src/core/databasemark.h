#pragma once

namespace ado { class Connection; }

// The marker table Narb tells a working database from a backup copy: its one
// row reads "BACKUP" in a copy the program made, and "Narb" in a file the
// program works in. A clean-up of old copies takes only files marked as
// copies, so every file the program opens as its database carries the
// working mark from its opening on.
//
// Each procedure works on a connection already open on the file and raises
// vb::Error when the marker cannot be read or written (-2147217865 for a
// file without the marker table). The marks change the existing row and add
// none.
namespace core {

// Writes "BACKUP" into the marker row.
void markAsBackupCopy(ado::Connection& connection);

// Writes "Narb" into the marker row.
void markAsWorkingDatabase(ado::Connection& connection);

// True when the marker row reads "BACKUP", letter case counted; false when
// the table has no row. Never writes.
bool markedAsBackupCopy(ado::Connection& connection);

} // namespace core
