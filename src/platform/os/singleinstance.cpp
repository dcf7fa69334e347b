#include "platform/os/singleinstance.h"

#include "platform/os/tempfiles.h"

#include <QDir>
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
    return lock_->isLocked() || lock_->tryLock(0);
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
