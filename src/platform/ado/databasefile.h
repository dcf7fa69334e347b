#pragma once

#include <QString>

// Operations on a whole database file rather than on its rows: whether some
// connection has the file open, whether the file is intact, and writing a
// compacted copy. They open connections of their own and close them again.
namespace ado {

// True when some connection, of this process or of another, has the file
// open, so that it cannot be taken for one connection alone within
// timeoutMs; also true when the file cannot be opened as a database at all
// (it cannot be tested). Linux has no sharing violations: the database's own
// lock is what tells a file in use.
bool databaseInUse(const QString& path, int timeoutMs = 250);

// True when the file opens as a database and passes SQLite's integrity check.
bool databaseIntact(const QString& path);

// Deletes a database work file together with the journal files SQLite keeps
// beside it ("-wal", "-shm", "-journal"): a journal left by a program that
// ended abruptly must never be applied to a new file of the same name.
// Missing files are no failure, and only plain files of this user go: a
// link, a folder or another user's file at one of the names stays (and a
// copy to that name is then refused).
// Raises vb::Error when a file cannot be deleted.
void removeDatabaseFile(const QString& path);

// Switches the file from the write-ahead journal to a rollback journal, so
// that it is one self-contained file: a copy kept for later, which read-only
// opens then leave without journal files beside it. Raises vb::Error when the
// file cannot be switched.
void makeSelfContained(const QString& path);

// Adds the column, declared as declaration (its type and collation, in the
// words of the schema scripts), to table of the file; the rows get it empty.
// Nothing when the table has a column of that name already, or when the file
// has no such table (whoever reads the table then finds it missing). For a file of an older
// version that the program changes as its own (a copy it has just made).
// Raises vb::Error when the file cannot be opened or changed.
void addColumn(const QString& path, const QString& table, const QString& column, const QString& declaration);

// Writes a copy of the database source to target page by page through
// SQLite's backup interface, with every committed row, those still in the
// journal beside source included: a plain file copy would leave them behind.
// target is created exclusively, readable and writable by its owner only
// (0600) whatever the umask; it must not exist in any form, not even as a
// link that points nowhere, nor may its journal files: raises vb::Error 75
// then. Raises vb::Error when the copy cannot be written; a partial target is
// then removed.
void copyDatabase(const QString& source, const QString& target);

// Writes a compacted copy of the database source to target (VACUUM INTO),
// with every committed row, the journal's included. target is created as
// copyDatabase creates it (0600, refused with 75 when it exists in any form).
// Raises vb::Error when the copy cannot be written; a partial target is then
// removed.
void compactDatabase(const QString& source, const QString& target);

} // namespace ado
