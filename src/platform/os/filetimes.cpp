/*
 * Reads and sets a regular file's three times, converting between Qt's milliseconds and the
 * kernel's seconds and nanoseconds. Access and write times go through statx and utimensat; the
 * creation time is kept as decimal text in an extended attribute, which setFileTimes writes and
 * fileTimes prefers over the birth time. Both follow symbolic links.
 */
#include "platform/os/filetimes.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace os {

namespace {

QDateTime fromTimestamp(qint64 seconds, qint64 nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, Qt::UTC);
}

struct timespec toTimespec(const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    struct timespec result {};
    result.tv_sec = static_cast<time_t>(ms / 1000);
    result.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    // Division rounds toward zero, so a time before 1970 can leave a negative remainder, while the
    // kernel takes only 0 to 999999999 nanoseconds: -1500 ms gives -1 s and -500000000 ns,
    // corrected to -2 s and 500000000 ns.
    if (result.tv_nsec < 0) {
        result.tv_sec -= 1;
        result.tv_nsec += 1000000000;
    }
    return result;
}

std::optional<QDateTime> storedCreationTime(const QByteArray& path)
{
    char buffer[32] = {};
    const ssize_t size = ::getxattr(path.constData(), CreationTimeAttribute, buffer, sizeof buffer - 1);
    // A missing attribute, an empty one and one too long for the buffer all end here, so fileTimes
    // falls back on the birth time.
    if (size <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 ms = QByteArray(buffer, size).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

std::optional<FileTimes> fileTimes(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct statx info {};
    if (::statx(AT_FDCWD, native.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.stx_mode))
        return std::nullopt;

    FileTimes times;
    times.accessed = fromTimestamp(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
    times.written = fromTimestamp(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    if (const auto stored = storedCreationTime(native))
        times.created = *stored;
    else if (info.stx_mask & STATX_BTIME)
        times.created = fromTimestamp(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    else
        times.created = times.written;
    return times;
}

bool setFileTimes(const QString& path, const FileTimes& times)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;

    if (times.accessed.isValid() || times.written.isValid()) {
        struct timespec values[2];
        // UTIME_OMIT tells the kernel to leave that time alone.
        values[0] = times.accessed.isValid() ? toTimespec(times.accessed) : timespec{0, UTIME_OMIT};
        values[1] = times.written.isValid() ? toTimespec(times.written) : timespec{0, UTIME_OMIT};
        if (::utimensat(AT_FDCWD, native.constData(), values, 0) != 0)
            return false;
    }
    // This comes last: if it fails, the times above are already changed although the result is
    // false.
    if (times.created.isValid()) {
        const QByteArray text = QByteArray::number(times.created.toMSecsSinceEpoch());
        if (::setxattr(native.constData(), CreationTimeAttribute, text.constData(), text.size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace os
