#include "platform/os/singleinstance.h"

#include "platform/os/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

namespace os {

namespace {

QString lockFolder(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Never the shared temporary folder itself: anyone could put a lock
    // file there first and keep the program from starting.
    return runtime.isEmpty() ? tempDir() : runtime;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : lock_(std::make_unique<QLockFile>(lockFolder(folder) + QLatin1Char('/') + name + QStringLiteral(".lock")))
{
    // The program holds its lock for the whole run: age alone must never make
    // it stale, only the death of the process that holds it.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (lock_->isLocked())
        return true;
    if (!lock_->tryLock(0))
        return false;
    // The lock names the running process: only its owner reads it.
    QFile::setPermissions(lock_->fileName(), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool SingleInstance::isHeld() const
{
    return lock_->isLocked();
}

QString SingleInstance::lockFilePath() const
{
    return lock_->fileName();
}

} // namespace os
