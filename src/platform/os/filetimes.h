#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The creation, last-access and last-write times of a file.
//
// Linux keeps no creation time that a program can set, and the program sets
// the creation time of its backup copies and sorts them by it. So the
// creation time lives in the file's extended attribute "user.creation_time"
// (the decimal count of milliseconds since 1970-01-01 UTC). When a file has
// no such attribute its creation time is the file system's birth time
// (statx), and where that is unknown, the last-write time. A copy or a newly
// written file thus reads "created now" with no attribute at all.
namespace os {

constexpr const char* CreationTimeAttribute = "user.creation_time";

struct FileTimes {
    QDateTime created;
    QDateTime accessed;
    QDateTime written;
};

// The three times, in UTC, of a regular file; nothing when the path names no
// readable regular file.
std::optional<FileTimes> fileTimes(const QString& path);

// Sets the times that are valid and leaves the others as they are. False when
// the file is missing or a time cannot be set, for example a creation time on
// a file system without user extended attributes.
bool setFileTimes(const QString& path, const FileTimes& times);

} // namespace os
