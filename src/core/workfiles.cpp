#include "core/workfiles.h"

#include "core/errorreport.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/messageboxes.h"
#include "platform/ado/databasefile.h"
#include "platform/os/files.h"
#include "platform/os/folders.h"
#include "platform/vb/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

namespace core {

namespace {

const QString WorkFolderName = QStringLiteral(".lavoro");

QString inWorkFolder(const QString& name)
{
    return workFolder() + QLatin1Char('/') + name;
}

// The path with every link and relative part resolved, as far as it exists;
// the parts that do not exist yet follow as written.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QStringList rest;
    while (true) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest.join(QLatin1Char('/')));
        const QFileInfo info(existing);
        if (info.isRoot() || existing.isEmpty())
            return QDir::cleanPath(QDir::current().absoluteFilePath(path));
        rest.prepend(info.fileName());
        existing = info.absolutePath();
    }
}

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

QString databaseTheIniNames()
{
    QString database;
    skipFailure([&] {
        database = IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathdb"), ModIni::NomeFileIni());
    });
    return database;
}

} // namespace

QString workFolder()
{
    return os::programSubfolder(WorkFolderName);
}

bool insideWorkFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString folder = resolved(workFolder());
    const QString target = resolved(path);
    return target == folder || target.startsWith(folder + QLatin1Char('/'));
}

bool refusedAsWorkFolder(const QString& path)
{
    if (!insideWorkFolder(path))
        return false;
    ModDocumenti::MsgErrore(
        QStringLiteral("La cartella indicata è riservata ai file di lavoro del programma. Sceglierne un'altra."));
    return true;
}

QString restoreSafetyCopy(const QString& database)
{
    const QByteArray path = QDir::cleanPath(QFileInfo(database).absoluteFilePath()).toUtf8();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
    return inWorkFolder(QStringLiteral("ripristino-") + key + QStringLiteral(".copia"));
}

QString restoreWorkFile()
{
    return inWorkFolder(QStringLiteral("ripristino.lavoro"));
}

QString backupWorkFile()
{
    return inWorkFolder(QStringLiteral("backup.lavoro"));
}

QString compactionWorkFile()
{
    return inWorkFolder(QStringLiteral("compattazione.lavoro"));
}

QString defaultRowsSafetyCopy()
{
    return inWorkFolder(QStringLiteral("ricostruzione.copia"));
}

void removeWorkFile(const QString& path)
{
    for (const QString& database : {ModIni::PathDb, databaseTheIniNames()})
        if (sameFile(path, database))
            throw vb::Error(vb::ErrNo::InvalidProcedureCall,
                            QStringLiteral("il file di lavoro ") + path + QStringLiteral(" è il database ") + database);
    ado::removeDatabaseFile(path);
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
    removeWorkFile(safety);
}

// The work files of the operations on database: its own safety copy, and the
// work files every database shares.
QStringList workFilesOf(const QString& database)
{
    return {restoreSafetyCopy(database), restoreWorkFile(), backupWorkFile(), compactionWorkFile(),
            defaultRowsSafetyCopy()};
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

// The hidden work files of copies into folder whose target isTarget names.
void removePendingCopies(const QString& folder, const std::function<bool(const QString&)>& isTarget)
{
    if (QFileInfo(folder).isDir())
        os::removePendingCopies(folder, isTarget);
}

// Whether any operation stopped half-way left a file behind. Checking that
// the database is whole reads all of it, which grows with every year kept,
// so the start pays for it only when there is something to clear.
bool anyLeftover(const QString& database, const QString& backupFolder)
{
    const QString databaseName = QFileInfo(database).fileName();
    for (const QString& work : workFilesOf(database))
        if (databaseFileLeft(work))
            return true;
    return pendingCopiesLeft(QFileInfo(database).absolutePath(),
                             [&](const QString& target) { return target == databaseName; })
           || (!backupFolder.isEmpty()
               && pendingCopiesLeft(backupFolder,
                                    [&](const QString& target) { return isAutomaticCopyName(target, database); }));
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

        // The database itself is never one of them, whatever it is named:
        // removeWorkFile refuses it and the next one goes on.
        for (const QString& work : workFilesOf(database))
            if (!sameFile(work, database))
                skipFailure([&] { removeWorkFile(work); });
        const QString databaseName = QFileInfo(database).fileName();
        removePendingCopies(QFileInfo(database).absolutePath(),
                            [&](const QString& target) { return target == databaseName; });
        if (!backupFolder.isEmpty())
            removePendingCopies(backupFolder,
                                [&](const QString& target) { return isAutomaticCopyName(target, database); });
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
