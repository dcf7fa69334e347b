#pragma once

#include "platform/vb/date.h"

#include <QString>
#include <QtGlobal>

namespace ado { class Field; }

// Paths, files and the binary fields that carry a file (the letterhead logo).
// Paths use the system's separator "/": the program writes and splits them
// only with these helpers.
namespace ModGenerale {

// Appends "/" when the path does not end with it; the argument is changed
// too. An empty path becomes "/".
QString AddSepDir(QString& path);
// The folder part, up to and including the last "/"; empty without one.
QString SeparaPath(const QString& path);
// The part after the last "/"; the whole text without one.
QString SeparaNomeFile(const QString& path);
// The text after the last "." (the whole text without a dot). The dot is
// looked for in the whole path, so "/my.dir/file" gives "dir/file".
QString EstensioneFile(const QString& path);
// The file name without folder and extension.
QString GetOnlyFileName(const QString& path);

// True when a normal file matches the path (folders and hidden files do not
// count; * and ? match any file).
bool EsisteFile(const QString& path);
// Creates one folder level; false (after the standard error report) when it
// cannot be made.
bool CreaDir(const QString& path);

// Writes a long binary field of the current record to path, chunkSize bytes
// at a time. Bytes stored in front of a bitmap ("BM") in the first chunk are
// dropped. A file already at path is replaced; when writing fails the file
// is removed, so that an old or half-written picture is never shown.
void BlobToFile(ado::Field field, const QString& path, long chunkSize);
// Appends the content of the file at path to a long binary field of the
// current record, chunkSize bytes at a time; the caller saves the record.
void FileToBlob(ado::Field field, const QString& path, long chunkSize);

} // namespace ModGenerale

// The creation, access and write times of a file.
namespace ModGetSetDateFile {

// A time as a count of 100-nanosecond intervals since 1/1/1601 00:00, in two
// unsigned halves.
struct FileTime {
    quint32 low = 0;
    quint32 high = 0;
};

// Reads the three times of the file (as local time when toLocal, else as
// universal time) into created, accessed and written and returns 0; -1 and
// the dates unchanged when the file cannot be read.
int GetDateFile(const QString& path, vb::Date& created, vb::Date& accessed, vb::Date& written, bool toLocal);

// The date-time of a file time, to the whole second.
vb::Date FileTimeToDate(const FileTime& fileTime);

} // namespace ModGetSetDateFile
