#include "core/databasemark.h"

#include "core/databasechecks.h"
#include "core/datachanges.h"
#include "core/errorreport.h"
#include "platform/ado/connection.h"
#include "platform/ado/databasefile.h"
#include "platform/ado/recordset.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString MarkerTable = QStringLiteral("Narb");
const QString MarkerField = QStringLiteral("Narb");
const QString OriginField = QStringLiteral("ORIGINE");
const QString BackupCopyMark = QStringLiteral("BACKUP");
const QString WorkingDatabaseMark = QStringLiteral("Narb");

QString markerQuery(bool withOrigin)
{
    return QStringLiteral("SELECT ") + MarkerField + (withOrigin ? QStringLiteral(", ") + OriginField : QString())
           + QStringLiteral(" FROM ") + MarkerTable;
}

void writeMark(ado::Connection& connection, const QString& mark, const QString* origin = nullptr)
{
    const core::RunningChange running(core::DataChange::writes(QStringLiteral("Segna database"), {MarkerTable}));
    ado::Recordset marker;
    marker.open(markerQuery(origin != nullptr), connection, ado::adOpenStatic, ado::adLockOptimistic);
    marker.requery();
    marker.fields(MarkerField).setValue(vb::Variant(mark));
    if (origin)
        marker.fields(OriginField).setValue(vb::Variant(*origin));
    marker.update();
    marker.close();
}

QString textOf(const vb::Variant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

namespace core {

void addOriginColumn(const QString& file)
{
    ado::addColumn(file, MarkerTable, OriginField, QStringLiteral("VARCHAR(255) COLLATE JETNOCASE"));
}

void markAsBackupCopy(ado::Connection& connection, const QString& origin)
{
    writeMark(connection, BackupCopyMark, &origin);
}

void markAsWorkingDatabase(ado::Connection& connection)
{
    writeMark(connection, WorkingDatabaseMark);
}

DatabaseMark readMark(ado::Connection& connection)
{
    const bool withOrigin = connection.hasColumn(MarkerTable, OriginField);
    const core::RunningChange running(core::DataChange::writes(QStringLiteral("Segna database"), {MarkerTable}));
    ado::Recordset marker;
    marker.open(markerQuery(withOrigin), connection, ado::adOpenStatic, ado::adLockReadOnly);
    DatabaseMark mark;
    if (!marker.eof()) {
        mark.backupCopy = textOf(marker.fields(MarkerField).value()) == BackupCopyMark;
        if (withOrigin)
            mark.origin = textOf(marker.fields(OriginField).value());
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
    return canonical.isEmpty() ? QDir::cleanPath(QDir::current().absoluteFilePath(path)) : canonical;
}

} // namespace core
