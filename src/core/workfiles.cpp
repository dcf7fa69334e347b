#include "core/workfiles.h"

#include "core/errorreport.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "platform/ado/databasefile.h"
#include "platform/os/files.h"
#include "platform/os/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

namespace core {

QString restoreSafetyCopy(const QString& database)
{
    return database + QStringLiteral(".tmp");
}

QString restoreWorkFile(const QString& database)
{
    return database + QStringLiteral(".new");
}

QString backupWorkFile(const QString& copy)
{
    return copy + QStringLiteral(".tmp");
}

QString compactionWorkFile()
{
    return os::programFolder() + QStringLiteral("/Temp.mdb");
}

QString defaultRowsSafetyCopy()
{
    return os::programSubfolder(QStringLiteral("Database")) + QStringLiteral("/dbTemp.mdb");
}

bool isAutomaticCopyName(const QString& fileName, const QString& database)
{
    const QRegularExpression pattern(QStringLiteral("^")
                                     + QRegularExpression::escape(ModGenerale::GetOnlyFileName(database))
                                     + QStringLiteral("-\\d{8}(-\\d{6})?\\.mdb$"));
    return pattern.match(fileName).hasMatch();
}

namespace {

bool whole(const QString& database)
{
    return QFileInfo(database).isFile() && ado::databaseIntact(database);
}

// The journal files of a damaged working database belong to it: they must
// never be applied to the whole copy that takes its place.
void putSafetyCopyBack(const QString& database, const QString& safety)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        ado::removeDatabaseFile(database + QLatin1String(suffix));
    os::fileCopy(safety, database);
    ado::removeDatabaseFile(safety);
}

void removeWorkFile(const QString& path)
{
    skipFailure([&] { ado::removeDatabaseFile(path); });
}

// The hidden work files of copies into folder whose target isTarget names.
void removePendingCopies(const QString& folder, const std::function<bool(const QString&)>& isTarget)
{
    if (QFileInfo(folder).isDir())
        os::removePendingCopies(folder, isTarget);
}

// The work files of automatic copies in the backup folder, with or without
// their journals (also journals whose work file is gone).
QStringList backupWorkFiles(const QString& backupFolder, const QString& database)
{
    static const QRegularExpression workName(QStringLiteral("^(.+\\.mdb)\\.tmp(-wal|-shm|-journal)?$"));
    QStringList files;
    const QDir folder(backupFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = workName.match(name);
        if (match.hasMatch() && isAutomaticCopyName(match.captured(1), database))
            files << backupWorkFile(folder.filePath(match.captured(1)));
    }
    return files;
}

void removeBackupWorkFiles(const QString& backupFolder, const QString& database)
{
    for (const QString& file : backupWorkFiles(backupFolder, database))
        removeWorkFile(file);
    removePendingCopies(backupFolder, [&](const QString& target) { return isAutomaticCopyName(target, database); });
}

// A work file or one of its journals, whatever its kind: a link or another
// user's file counts too, so that the full pass decides about it.
bool databaseFileLeft(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QFileInfo file(path + QLatin1String(suffix));
        if (file.exists() || file.isSymLink())
            return true;
    }
    return false;
}

bool pendingCopiesLeft(const QString& folder, const std::function<bool(const QString&)>& isTarget)
{
    return QFileInfo(folder).isDir() && os::hasPendingCopies(folder, isTarget);
}

// Whether any operation stopped half-way left a file behind. Checking that
// the database is whole reads all of it, which grows with every year kept,
// so the start pays for it only when there is something to clear.
bool anyLeftover(const QString& database, const QString& backupFolder)
{
    const QString databaseName = QFileInfo(database).fileName();
    const QFileInfo defaultRows(defaultRowsSafetyCopy());
    return databaseFileLeft(restoreSafetyCopy(database)) || databaseFileLeft(restoreWorkFile(database))
           || databaseFileLeft(compactionWorkFile()) || databaseFileLeft(defaultRows.filePath())
           || pendingCopiesLeft(QFileInfo(database).absolutePath(),
                                [&](const QString& target) { return target == databaseName; })
           || pendingCopiesLeft(defaultRows.absolutePath(),
                                [&](const QString& target) { return target == defaultRows.fileName(); })
           || (!backupFolder.isEmpty() && QFileInfo(backupFolder).isDir()
               && (!backupWorkFiles(backupFolder, database).isEmpty()
                   || pendingCopiesLeft(backupFolder,
                                        [&](const QString& target) { return isAutomaticCopyName(target, database); })));
}

} // namespace

bool clearLeftovers(const QString& database, const QString& backupFolder)
{
    bool cleared = false;
    skipFailure([&] {
        if (database.isEmpty())
            return;
        if (!anyLeftover(database, backupFolder)) {
            cleared = true;
            return;
        }
        const QString safety = restoreSafetyCopy(database);
        if (!whole(database)) {
            if (!whole(safety) || ado::databaseInUse(safety))
                return;
            putSafetyCopyBack(database, safety);
            if (!whole(database))
                return;
        }
        if (ado::databaseInUse(database))
            return;

        removeWorkFile(safety);
        removeWorkFile(restoreWorkFile(database));
        const QString databaseName = QFileInfo(database).fileName();
        removePendingCopies(QFileInfo(database).absolutePath(),
                            [&](const QString& target) { return target == databaseName; });

        removeWorkFile(compactionWorkFile());
        const QFileInfo defaultRows(defaultRowsSafetyCopy());
        removeWorkFile(defaultRows.filePath());
        removePendingCopies(defaultRows.absolutePath(),
                            [&](const QString& target) { return target == defaultRows.fileName(); });

        if (!backupFolder.isEmpty() && QFileInfo(backupFolder).isDir())
            removeBackupWorkFiles(backupFolder, database);
        cleared = true;
    });
    return cleared;
}

bool clearLeftovers()
{
    QString backupFolder;
    skipFailure([&] {
        backupFolder = IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathBck"),
                                                  ModIni::NomeFileIni());
    });
    return clearLeftovers(ModIni::PathDb, backupFolder);
}

} // namespace core
