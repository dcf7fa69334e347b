/*
 * Works out where the program's writable files and its installed resources lie. The program folder
 * and its subfolders are looked up, and made if missing, on each call. The resource folder is only
 * computed, from the executable's place or from the override that setResourceFolder stores for
 * later calls.
 */
#include "platform/os/folders.h"

#include "platform/os/fileerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace os {

namespace {

constexpr const char* HomeVariable = "LORVO_HOME";

QString& resourceFolderOverride()
{
    static QString folder;
    return folder;
}

// Creates every missing level of path, owner-only.
void createPrivateFolder(const QString& path)
{
    // Parents come first, as mkdir makes one level: with only /a present, /a/b/c makes /a/b and
    // then itself. The recursion stops at an existing parent or at a path that is its own parent,
    // such as /.
    const QString parent = QFileInfo(path).path();
    if (parent != path && !QFileInfo::exists(parent))
        createPrivateFolder(parent);
    // EEXIST is accepted because another process may have made the folder since the check.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        raiseFileError(errno, path);
}

} // namespace

QString exeName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString programFolder()
{
    QString folder = qEnvironmentVariable(HomeVariable);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
            + QCoreApplication::applicationName();
    folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    if (!QFileInfo(folder).isDir())
        createPrivateFolder(folder);
    return folder;
}

QString programSubfolder(const QString& name)
{
    const QString folder = programFolder() + QLatin1Char('/') + name;
    if (!QFileInfo(folder).isDir())
        createPrivateFolder(folder);
    return folder;
}

QString resourceFolder()
{
    if (!resourceFolderOverride().isEmpty())
        return resourceFolderOverride();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lorvo"));
}

void setResourceFolder(const QString& folder)
{
    resourceFolderOverride() = folder;
}

} // namespace os
