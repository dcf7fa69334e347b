/*
 * Maps the errno of a failed system call to an old run-time error number and throws it with its
 * text. The path matters only for ENOENT, where the disk is asked whether the parent folder
 * exists; the errno value alone settles the other cases.
 */
#include "platform/os/fileerror.h"

#include "platform/vb/error.h"

#include <QFileInfo>

#include <cerrno>

namespace os {

namespace {

constexpr long DeviceIoError = 57;
constexpr long DiskFull = 61;

bool parentFolderExists(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

QString descriptionOf(long number)
{
    // Two numbers the runtime's table does not carry.
    if (number == DeviceIoError)
        return QStringLiteral("Errore di I/O della periferica");
    if (number == DiskFull)
        return QStringLiteral("Disco pieno");
    return vb::errorText(number);
}

} // namespace

long fileErrorNumber(int errnoValue, const QString& path)
{
    switch (errnoValue) {
    case ENOENT:
        return parentFolderExists(path) ? vb::ErrNo::FileNotFound : vb::ErrNo::PathNotFound;
    case ENOTDIR:
        return vb::ErrNo::PathNotFound;
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
        return vb::ErrNo::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case EIO:
        return DeviceIoError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return vb::ErrNo::DeviceUnavailable;
    default:
        return vb::ErrNo::PathFileAccess;
    }
}

void raiseFileError(int errnoValue, const QString& path)
{
    // errnoValue is a copy, so the folder check made here can change errno itself without changing
    // the number.
    const long number = fileErrorNumber(errnoValue, path);
    throw vb::Error(number, descriptionOf(number));
}

} // namespace os
