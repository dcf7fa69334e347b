/*
 * Makes owner-only places for temporary files. The folder is created first and checked afterwards,
 * whether it is new or was already there, and tempFileName falls back on it when given no folder.
 * Failed system calls are raised from errno, while an unfit folder or a run of taken names ends in
 * refuseFolder.
 */
#include "platform/os/tempfiles.h"

#include "platform/os/fileerror.h"
#include "platform/os/folders.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

[[noreturn]] void refuseFolder()
{
    throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
}

// The folder must be ours alone: a link, a folder of another user or one that
// others can enter could let them read or swap the files put there.
void checkPrivateFolder(const QString& path)
{
    struct stat info {};
    // lstat describes a link itself rather than its target, so a link to a fitting folder still
    // fails the directory test below.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        raiseFileError(errno, path);
    // 0077 covers the group and other bits: 0700 leaves 0 and passes, 0750 leaves 0050 and is
    // refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0)
        refuseFolder();
}

// Prefix "LRPX", number 0x1A2B and extension "TMP" give "LRP1A2B.TMP"; the digits are not padded,
// so lengths vary.
QString uniqueName(const QString& prefix, const QString& extension)
{
    const quint32 number = QRandomGenerator::system()->generate();
    QString name = prefix.left(3) + QString::number(number, 16).toUpper();
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

} // namespace

QString tempDir()
{
    const QString folder = QDir::tempPath() + QLatin1Char('/') + exeName() + QLatin1Char('-')
        + QString::number(::geteuid());
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        raiseFileError(errno, folder);
    checkPrivateFolder(folder);
    return folder;
}

QString tempFileName(const QString& prefix, const QString& folder, const QString& extension)
{
    const QString where = folder.isEmpty() ? tempDir() : QDir::cleanPath(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = where + QLatin1Char('/') + uniqueName(prefix, extension);
        // O_EXCL makes the test for a free name and the creation one step. The empty file stays
        // behind to hold the name for the caller.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another try; a missing or unwritable folder would fail the
        // same way each time.
        if (errno != EEXIST)
            raiseFileError(errno, path);
    }
    refuseFolder();
}

} // namespace os
