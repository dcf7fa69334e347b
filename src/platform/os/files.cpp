/*
 * Does file work through direct system calls and turns failures into vb::Error, mostly by handing
 * errno to raiseFileError at once. A copy checks source and target, fills a work file in the
 * target's folder, sets its mode and times, then flushes, closes and renames it; until the rename
 * the target is untouched, and a failure removes the work file on the way out. Work files left by
 * a process that ended are found again by the shape of their names. A rename falls back on copy
 * and delete when the paths lie on different file systems.
 */
#include "platform/os/files.h"

#include "platform/os/fileerror.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

constexpr long FileAlreadyExists = 58;
constexpr mode_t PrivateFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t PrivateFolderMode = S_IRWXU;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Closes a descriptor when it leaves scope, on the error paths included.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own failure (a delayed write error).
    bool reset()
    {
        // fd_ is cleared before the close, so a second call, such as the destructor's after
        // commit, closes nothing and returns true.
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the data: if 40000 of 65536 bytes go, the next round
        // offers the remaining 25536.
        data += written;
        size -= written;
    }
    return true;
}

// Copies every byte of in to out; false with errno set on failure.
bool copyContent(int in, int out)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(out, buffer, got))
            return false;
    }
}

// The work file of a copy: hidden, beside its target, "." + target name +
// "." + six random letters or digits.
const QRegularExpression& pendingCopyName()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}$"));
    return pattern;
}

// The target named by a copy's work file, or nothing for any other name.
// The pattern is only tried on names shaped like one ("." first, "." seven
// from the end): a folder's other files are told apart without it.
std::optional<QString> pendingCopyTarget(const QString& name)
{
    // Nine is the shortest possible name: two dots, one target character and six random ones. In
    // ".db.mdb.a1B2c3", 14 characters long, index 7 holds the dot before the random part and the
    // target is "db.mdb".
    if (name.size() < 9 || name.front() != u'.' || name.at(name.size() - 7) != u'.')
        return std::nullopt;
    const QRegularExpressionMatch match = pendingCopyName().match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The temporary file of a copy, removed unless it was renamed into place.
class PendingCopy {
public:
    // name_ is declared before fd_ and so initialised first; mkostemp then writes the chosen
    // characters over the X's inside it, and commit and the destructor use that final name.
    // created_ is kept apart because, once commit has closed fd_, the descriptor no longer tells
    // whether there is a file to remove.
    explicit PendingCopy(const QString& target)
        : name_(nativePath(QFileInfo(target).absolutePath() + QStringLiteral("/.")
                           + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX")))
        , fd_(::mkostemp(name_.data(), O_CLOEXEC))
        , created_(fd_.get() >= 0)
    {
    }
    ~PendingCopy()
    {
        fd_.reset();
        if (created_ && !committed_)
            ::unlink(name_.constData());
    }
    bool isOpen() const { return fd_.get() >= 0; }
    int fd() const { return fd_.get(); }
    bool commit(const QString& target)
    {
        // The flush and the close must succeed before the rename, or a late write error could
        // surface after the old target was gone. On failure the destructor still unlinks the work
        // file.
        if (::fsync(fd_.get()) != 0 || !fd_.reset())
            return false;
        if (::rename(name_.constData(), nativePath(target).constData()) != 0)
            return false;
        committed_ = true;
        return true;
    }

private:
    QByteArray name_;
    Descriptor fd_;
    bool created_;
    bool committed_ = false;
};

void checkCopyTarget(const QString& target)
{
    const QFileInfo info(target);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw vb::Error(vb::ErrNo::PathNotFound, vb::errorText(vb::ErrNo::PathNotFound));
    if (info.isDir())
        throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
    // rename needs write access to the folder, not to the file it replaces, so a read-only target
    // has to be refused here.
    if (info.exists() && ::access(nativePath(target).constData(), W_OK) != 0)
        raiseFileError(errno, target);
    if (folderKeepsItsFiles(info.absolutePath()))
        throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
}

} // namespace

void fileCopy(const QString& source, const QString& target)
{
    Descriptor in(::open(nativePath(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        raiseFileError(errno, source);
    struct stat sourceStat {};
    if (::fstat(in.get(), &sourceStat) != 0)
        raiseFileError(errno, source);
    // Opening a folder read-only succeeds, so it is refused here, before a work file is made, and
    // not at the first read.
    if (S_ISDIR(sourceStat.st_mode))
        throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
    checkCopyTarget(target);

    PendingCopy copy(target);
    if (!copy.isOpen())
        raiseFileError(errno, target);
    if (!copyContent(in.get(), copy.fd()))
        raiseFileError(errno, target);
    const struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    // Done after the last write, which would move the write time again. The values come from the
    // fstat made before reading, so the access time is the one from before this copy.
    if (::fchmod(copy.fd(), PrivateFileMode) != 0 || ::futimens(copy.fd(), times) != 0)
        raiseFileError(errno, target);
    if (!copy.commit(target))
        raiseFileError(errno, target);
}

bool folderKeepsItsFiles(const QString& folder)
{
    Descriptor dir(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return false;
    int flags = 0;
    // Where the flags cannot be read, as on a file system without them, the answer is no and the
    // copy is tried.
    if (::ioctl(dir.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

int removePendingCopies(const QString& folder, const std::function<bool(const QString& targetName)>& isTarget)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::optional<QString> target = pendingCopyTarget(name);
        if (!target || !isTarget(*target))
            continue;
        const QByteArray path = nativePath(dir.filePath(name));
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link is not followed and, not being a
        // regular file, stays. Only a successful unlink is counted.
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool hasPendingCopies(const QString& folder, const std::function<bool(const QString& targetName)>& isTarget)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // The name and isTarget alone decide here, so this can still be true after
        // removePendingCopies, for instance for a work file of another user.
        const std::optional<QString> target = pendingCopyTarget(name);
        if (target && isTarget(*target))
            return true;
    }
    return false;
}

void kill(const QString& path)
{
    struct stat info {};
    if (::lstat(nativePath(path).constData(), &info) != 0)
        raiseFileError(errno, path);
    // ENOENT gives 53 here, since the parent of a folder just found exists.
    if (S_ISDIR(info.st_mode))
        raiseFileError(ENOENT, path);
    if (::unlink(nativePath(path).constData()) != 0)
        raiseFileError(errno, path);
}

void makeNewFilesPrivate()
{
    ::umask(S_IRWXG | S_IRWXO);
}

void mkDir(const QString& path)
{
    if (path.isEmpty())
        raiseFileError(ENOENT, path);
    if (::mkdir(nativePath(path).constData(), PrivateFolderMode) != 0)
        raiseFileError(errno, path);
    // Owner-only whatever the umask; through the folder just made, never a
    // link put in its place.
    Descriptor folder(::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0 || ::fchmod(folder.get(), PrivateFolderMode) != 0)
        raiseFileError(errno, path);
}

void rmDir(const QString& path)
{
    if (path.isEmpty())
        raiseFileError(ENOTDIR, path);
    if (::rmdir(nativePath(path).constData()) != 0)
        // A folder that is not there is a path not found, whatever its parent.
        raiseFileError(errno == ENOENT ? ENOTDIR : errno, path);
}

void renameFile(const QString& from, const QString& to)
{
    struct stat info {};
    if (::lstat(nativePath(from).constData(), &info) != 0)
        raiseFileError(errno, from);
    // rename would silently replace an existing file, so the target is looked up first; with lstat
    // even a dangling link counts as existing.
    if (::lstat(nativePath(to).constData(), &info) == 0)
        throw vb::Error(FileAlreadyExists, QStringLiteral("File già esistente"));
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) == 0)
        return;
    if (errno != EXDEV)
        raiseFileError(errno, to);
    // fileCopy throws unless the target is complete, so the source is deleted only after that. A
    // file moved this way ends up with mode 0600, while a plain rename keeps its mode.
    fileCopy(from, to);
    kill(from);
}

qint64 fileLen(const QString& path)
{
    struct stat info {};
    if (::stat(nativePath(path).constData(), &info) != 0)
        raiseFileError(errno, path);
    if (S_ISDIR(info.st_mode))
        raiseFileError(ENOENT, path);
    return info.st_size;
}

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        // Without QDir::Hidden the listing leaves out dot files; the name
        // filter ignores letter case as the old matching did.
        const QDir folder(info.absolutePath(), name, QDir::NoSort, QDir::Files);
        return !folder.entryList().isEmpty();
    }
    return info.isFile() && !info.isHidden();
}

} // namespace os
