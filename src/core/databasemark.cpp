#include "core/databasemark.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QString>

namespace {

const QString MarkerQuery = QStringLiteral("SELECT Narb FROM Narb");
const QString MarkerField = QStringLiteral("Narb");
const QString BackupCopyMark = QStringLiteral("BACKUP");
const QString WorkingDatabaseMark = QStringLiteral("Narb");

void writeMark(ado::Connection& connection, const QString& mark)
{
    ado::Recordset marker;
    marker.open(MarkerQuery, connection, ado::adOpenStatic, ado::adLockOptimistic);
    marker.requery();
    marker.fields(MarkerField).setValue(vb::Variant(mark));
    marker.update();
    marker.close();
}

} // namespace

namespace core {

void markAsBackupCopy(ado::Connection& connection)
{
    writeMark(connection, BackupCopyMark);
}

void markAsWorkingDatabase(ado::Connection& connection)
{
    writeMark(connection, WorkingDatabaseMark);
}

bool markedAsBackupCopy(ado::Connection& connection)
{
    ado::Recordset marker;
    marker.open(MarkerQuery, connection, ado::adOpenStatic, ado::adLockReadOnly);
    const bool copy = !marker.eof() && marker.fields(MarkerField).value().toString() == BackupCopyMark;
    marker.close();
    return copy;
}

} // namespace core
