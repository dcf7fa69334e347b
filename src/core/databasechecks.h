#pragma once

#include <QString>
#include <QStringList>

namespace ado { class Connection; }

// The checks that tell whether a file is a database of this program and of
// its current version. Asked of a path, they open a short-lived connection of
// their own, for reading only, so that a file that turns out not to be one of
// ours is never written to; the start asks them on the program's connection
// as it opens (core::openCheckedProgramConnection), before it writes.

namespace ModApertura {

// True when the file opens as a database and closes again; never a message.
bool ProvaApertura(const QString& path);

} // namespace ModApertura

namespace ModIni {

// True when the file carries the marker table Narb. A file that cannot be
// opened at all is reported with the standard error report.
bool dbValido(const QString& path);

// The version check. An up-to-date database gives whether the table CONSEGNE
// exists. An older one (no TIPO_IVA columns) is accepted after a message:
// the user level becomes 1, view and print only, and the result is True. A
// valid database that cannot be written is told likewise and opens at level 1.
bool CtrlAggiornamentoDb(const QString& path);

// True when the last version check found its database older than the
// program: the login then keeps level 1 whatever the user's own level.
bool DatabaseNonAggiornato();

// True when the last version check found its database valid but not
// writable (a read-only file, or one in a folder the user cannot write): the
// check said so, the program connection opens for reading only and the login
// keeps level 1. Also true while the database in use is a backup copy
// (DatabaseCopiaDiBackup).
bool DatabaseSolaLettura();

// True when the database in use still carries the backup mark: a copy the
// user opened only to view it, or one that could not take the working mark
// (a read-only file). It stays a copy: it opens for reading only, and no
// copy, clean-up or write runs against it.
bool DatabaseCopiaDiBackup();

// The connection text of the checks: the program's, for reading only.
QString StringaConnessioneLettura(const QString& path);

} // namespace ModIni

namespace core {

// What dbValido and then, for a file that passes it, CtrlAggiornamentoDb
// say of a file (with their reports and messages), asked on one connection.
// A file of the program must also hold every table and column of its schema
// (core/programschema.h), or the program would fail at the first window that
// reads what is missing: one that lacks any is not valid, and missing names
// what it lacks. Only what an older version lacks may be missing: the VAT
// class (the version check tells it and opens such a file for reading only),
// with it the deliveries table, the backup settings and the marker's origin.
struct DatabaseCheck {
    bool valid = false;     // dbValido, and nothing of the schema missing
    bool current = false;   // CtrlAggiornamentoDb, when valid
    bool olderVersion = false;   // valid, of an older version: it opens for reading only
    QStringList missing;    // the tables (TABLE) and columns (TABLE.COLUMN) lacking
};
DatabaseCheck checkDatabase(const QString& path);
// The same checks on a connection already open on path.
DatabaseCheck checkDatabase(ado::Connection& connection, const QString& path);
// The same checks of a file that is not opened as the program's database (a
// backup copy about to be restored): what they would say of it at the start,
// without a message and without a change to the program's state (the
// version check's level and flags). current tells only whether a file of the
// current version holds the deliveries table.
DatabaseCheck inspectDatabase(const QString& path);

// The message that refuses a file: refusal, and on a new line what the file
// lacks of the schema, when that is why.
QString refusalText(const QString& refusal, const DatabaseCheck& check);

// Tells whether the database just opened as the program's is a backup copy
// (see ModIni::DatabaseCopiaDiBackup).
void setDatabaseIsBackupCopy(bool copy);

// Whether the program may write the file: the file itself, by its owner
// too, and its folder, where the engine writes its journal.
bool databaseWritable(const QString& path);

} // namespace core
