#pragma once

#include <QFile>
#include <sys/stat.h>

// Sets the process's umask for the life of the object, then puts the old one
// back: files and folders the program makes must come out private whatever
// the umask of the user who runs it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

// The permission bits of a file or folder as the system has them (0 when it
// is missing), a link not followed.
inline mode_t permissionBits(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}
