/*
 * Reads and writes the one-row marker that tells a backup copy from a working database. Both
 * marking functions go through writeMark, which fills the row or adds it, and readMark turns the
 * row back into a DatabaseMark. For a file without the record columns, addCopyRecordColumns has to
 * run before markAsBackupCopy, because that write selects both columns by name. readMarkOf wraps
 * readMark in its own connection and swallows failures, while the functions given a connection let
 * them reach the caller.
 */
#include "core/databasemark.h"

#include "core/databasechecks.h"
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "platform/ado/connection.h"
#include "platform/ado/databasefile.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The table, its column and the working mark share one spelling but are independent values:
// changing one must not change the others.
const QString MarkerTable = QStringLiteral("Narb");
const QString MarkerField = QStringLiteral("Narb");
const QString OriginField = QStringLiteral("ORIGINE");
const QString MadeField = QStringLiteral("DATA_COPIA");
const QString BackupCopyMark = QStringLiteral("BACKUP");
const QString WorkingDatabaseMark = QStringLiteral("Narb");

// An empty list gives "SELECT Narb FROM Narb"; the two record columns give "SELECT Narb, ORIGINE,
// DATA_COPIA FROM Narb".
QString markerQuery(const QStringList& recordFields)
{
    QStringList fields{MarkerField};
    fields += recordFields;
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + MarkerTable;
}

// What a backup copy records of itself beside its mark.
struct CopyRecord {
    QString origin;
    QDateTime made;
};

// Without a record the query leaves out ORIGINE and DATA_COPIA, so a file lacking them can still
// be marked, and values already stored there stay untouched.
void writeMark(ado::Connection& connection, const QString& mark, const CopyRecord* record = nullptr)
{
    // Declared before the recordset so that it outlives it: the update below must run while this
    // scope states the marker table.
    const core::RunningChange running(core::DataChange::writes(QStringLiteral("Segna database"), {MarkerTable}));
    ado::Recordset marker;
    marker.open(markerQuery(record ? QStringList{OriginField, MadeField} : QStringList{}), connection,
                ado::adOpenStatic, ado::adLockOptimistic);
    marker.requery();
    // A marker table left without its row (emptied by another program) takes
    // one: the file is marked all the same.
    if (marker.eof())
        marker.addNew();
    marker.fields(MarkerField).setValue(vb::Variant(mark));
    if (record) {
        marker.fields(OriginField).setValue(vb::Variant(record->origin));
        marker.fields(MadeField).setValue(vb::Variant(vb::Date::fromQDateTime(record->made.toLocalTime())));
    }
    marker.update();
    marker.close();
}

QString textOf(const vb::Variant& value)
{
    // A null becomes an empty string, which never equals the backup mark.
    return value.isNull() ? QString() : value.toString();
}

// A moment that cannot be read counts as none recorded: the copy is then
// placed by its file's date.
QDateTime momentOf(const vb::Variant& value)
{
    QDateTime moment;
    if (!value.isNull() && !value.isEmpty())
        core::skipFailure([&] { moment = value.toDate().toQDateTime(); });
    return moment;
}

} // namespace

namespace core {

void addCopyRecordColumns(const QString& file)
{
    ado::addColumn(file, MarkerTable, OriginField, QStringLiteral("VARCHAR(255) COLLATE JETNOCASE"));
    ado::addColumn(file, MarkerTable, MadeField, QStringLiteral("DATETIME_TEXT"));
}

void markAsBackupCopy(ado::Connection& connection, const QString& origin, const QDateTime& made)
{
    const CopyRecord record{origin, made};
    writeMark(connection, BackupCopyMark, &record);
}

void markAsWorkingDatabase(ado::Connection& connection)
{
    writeMark(connection, WorkingDatabaseMark);
}

DatabaseMark readMark(ado::Connection& connection)
{
    // The columns are looked up first because a query naming a missing one would fail and lose the
    // mark as well.
    const bool withOrigin = connection.hasColumn(MarkerTable, OriginField);
    const bool withMoment = connection.hasColumn(MarkerTable, MadeField);
    QStringList recordFields;
    if (withOrigin)
        recordFields << OriginField;
    if (withMoment)
        recordFields << MadeField;
    const core::RunningChange running(core::DataChange::writes(QStringLiteral("Segna database"), {MarkerTable}));
    ado::Recordset marker;
    marker.open(markerQuery(recordFields), connection, ado::adOpenStatic, ado::adLockReadOnly);
    DatabaseMark mark;
    if (!marker.eof()) {
        mark.backupCopy = textOf(marker.fields(MarkerField).value()) == BackupCopyMark;
        if (withOrigin)
            mark.origin = textOf(marker.fields(OriginField).value());
        if (withMoment)
            mark.made = momentOf(marker.fields(MadeField).value());
    }
    marker.close();
    return mark;
}

DatabaseMark readMarkOf(const QString& file)
{
    DatabaseMark mark;
    skipFailure([&] {
        ado::Connection connection;
        connection.open(ModIni::StringaConnessioneLettura(file));
        connection.setCursorLocation(ado::adUseClient);
        // The inner guard lets close run even when reading fails; mark then keeps its defaults.
        skipFailure([&] { mark = readMark(connection); });
        connection.close();
    });
    return mark;
}

bool markedAsBackupCopy(ado::Connection& connection)
{
    return readMark(connection).backupCopy;
}

QString databaseIdentity(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The fallback resolves a relative path against the current directory and tidies it as text
    // only, so "/a/b/../c.db" gives "/a/c.db" with links left unresolved.
    return canonical.isEmpty() ? QDir::cleanPath(QDir::current().absoluteFilePath(path)) : canonical;
}

} // namespace core
