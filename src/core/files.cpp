/*
 * Splits path texts, copies files to and from long binary database fields, and turns file times
 * into dates. BlobToFile and FileToBlob check the chunk size and the field before they touch a
 * file, then copy in chunks under core::guarded, which reports a failure. GetDateFile converts
 * each time first to a count of 100-nanosecond intervals and then, through FileTimeToDate, to a
 * date.
 */
#include "core/files.h"

#include "core/errorreport.h"
#include "platform/ado/enums.h"
#include "platform/ado/field.h"
#include "platform/os/files.h"
#include "platform/os/filetimes.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QTimeZone>
#include <cmath>

namespace ModGenerale {

namespace {

const QChar Separator = QLatin1Char('/');
constexpr long NoChunkSupport = 1001;

void requireLongField(const ado::Field& field)
{
    if (!(field.attributes() & ado::adFldLong))
        throw vb::Error(NoChunkSupport, QStringLiteral("Field doesn't support the GetChunk method."));
}

// Where a bitmap starts in the first chunk: a logo may have been stored with
// a wrapper in front of the picture, which the file must not carry.
qsizetype bitmapStart(const QByteArray& chunk)
{
    // The mark counts only with two more bytes after it. In "xxBMab" it is found at 2 and the
    // first two bytes are dropped; a chunk without it gives 0 and is written whole.
    for (qsizetype i = 0; i + 4 <= chunk.size(); ++i) {
        if (chunk.at(i) == 'B' && chunk.at(i + 1) == 'M')
            return i;
    }
    return 0;
}

void writeAll(QFile& file, const QByteArray& bytes)
{
    // A short write counts as a failure, as does the -1 that QFile returns on an error.
    if (file.write(bytes) != bytes.size())
        throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
}

// A chunk of no bytes would never move through the field or the file.
void requirePositiveChunks(long chunkSize)
{
    if (chunkSize <= 0)
        vb::raise(vb::ErrNo::InvalidProcedureCall);
}

void writeField(ado::Field& field, QFile& file, long chunkSize)
{
    long remaining = field.actualSize();
    bool first = true;
    while (remaining > 0) {
        // A field of 25000 bytes with chunks of 10000 is read as 10000, 10000 and 5000. remaining
        // falls by the bytes asked for, not by those written, so the prefix dropped from the first
        // chunk does not upset the count.
        const long n = std::min(remaining, chunkSize);
        const vb::Variant chunk = field.getChunk(n);
        if (chunk.isNull())
            break;
        const QByteArray bytes = chunk.bytesValue();
        writeAll(file, first ? bytes.mid(bitmapStart(bytes)) : bytes);
        first = false;
        remaining -= n;
    }
}

} // namespace

QString AddSepDir(QString& path)
{
    if (!path.endsWith(Separator))
        path += Separator;
    return path;
}

QString SeparaPath(const QString& path)
{
    // Without a separator lastIndexOf gives -1, so the folder is left(0), empty, and
    // SeparaNomeFile returns mid(0), the whole text. The two parts joined always give the path
    // back.
    return path.left(path.lastIndexOf(Separator) + 1);
}

QString SeparaNomeFile(const QString& path)
{
    return path.mid(path.lastIndexOf(Separator) + 1);
}

QString EstensioneFile(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
}

QString GetOnlyFileName(const QString& path)
{
    // The folder goes first so that a dot in it is not taken for the extension's: "/my.dir/file"
    // gives "file". A name whose only dot comes first, such as ".abc", gives an empty text.
    const QString name = SeparaNomeFile(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool EsisteFile(const QString& path)
{
    return os::fileExists(path);
}

bool CreaDir(const QString& path)
{
    bool made = false;
    core::guarded(QStringLiteral("ModGenerale_CreaDir"), [&] {
        os::mkDir(path);
        // Reached only when mkDir did not raise, so a reported failure leaves made false.
        made = true;
    });
    return made;
}

void BlobToFile(ado::Field field, const QString& path, long chunkSize)
{
    core::guarded(QStringLiteral("ModGenerale_BlobToFile"), [&] {
        requirePositiveChunks(chunkSize);
        requireLongField(field);
        // The checks come before this, so a bad chunk size or an unsuitable field leaves the old
        // file in place.
        if (os::fileExists(path))
            os::kill(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
        try {
            writeField(field, file, chunkSize);
            // QFile buffers what it writes, so a full disk may show only when close flushes; the
            // error is therefore read after it.
            file.close();
            if (file.error() != QFileDevice::NoError)
                throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
        } catch (...) {
            // remove also closes the file if it is still open; the rethrow then lets the guard
            // report the failure.
            file.remove();
            throw;
        }
    });
}

void FileToBlob(ado::Field field, const QString& path, long chunkSize)
{
    core::guarded(QStringLiteral("ModGenerale_FileToBlob"), [&] {
        requirePositiveChunks(chunkSize);
        requireLongField(field);
        if (!os::fileExists(path))
            vb::raise(vb::ErrNo::FileNotFound);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
        qint64 remaining = file.size();
        while (remaining > 0) {
            // The type is named because chunkSize is a long, which need not be the same type as
            // qint64. An empty file never enters the loop and appends nothing.
            const qint64 n = std::min<qint64>(remaining, chunkSize);
            const QByteArray bytes = file.read(n);
            if (bytes.size() != n)
                throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess));
            field.appendChunk(vb::Variant(bytes));
            remaining -= n;
        }
    });
}

} // namespace ModGenerale

namespace ModGetSetDateFile {

namespace {

// Milliseconds from 1/1/1601 to 1/1/1970, the start of the system's clock.
constexpr qint64 EpochOffsetMs = 11644473600000LL;

// The file time of a clock reading, taken as the wall-clock time it shows:
// local time when toLocal, universal time otherwise.
FileTime fileTimeOf(const QDateTime& utc, bool toLocal)
{
    QDateTime wall = utc.toUTC();
    if (toLocal) {
        const QDateTime local = utc.toLocalTime();
        // The local reading is relabelled as universal time, so that counting from the epoch keeps
        // the hour shown: 12:00 UTC in a zone one hour ahead is counted as 13:00.
        wall = QDateTime(local.date(), local.time(), QTimeZone::utc());
    }
    // One millisecond is 10000 intervals; 1/1/1970 00:00 gives 116444736000000000.
    const quint64 ticks = quint64(wall.toMSecsSinceEpoch() + EpochOffsetMs) * 10000ULL;
    return FileTime{quint32(ticks & 0xFFFFFFFFULL), quint32(ticks >> 32)};
}

} // namespace

int GetDateFile(const QString& path, vb::Date& created, vb::Date& accessed, vb::Date& written, bool toLocal)
{
    const std::optional<os::FileTimes> times = os::fileTimes(path);
    if (!times)
        return -1;
    created = FileTimeToDate(fileTimeOf(times->created, toLocal));
    accessed = FileTimeToDate(fileTimeOf(times->accessed, toLocal));
    written = FileTimeToDate(fileTimeOf(times->written, toLocal));
    return 0;
}

vb::Date FileTimeToDate(const FileTime& fileTime)
{
    // Hours and the seconds left over are added apart, as each stays well
    // inside the range of a whole count.
    const double ticks = double(fileTime.high) * 4294967296.0 + double(fileTime.low);
    const double seconds = ticks / 10000000.0;
    // Rounding to the nearest hour can make rest negative: 6000 seconds give 2 hours and -1200
    // seconds, which is again 1:40.
    const double hours = std::nearbyint(seconds / 3600.0);
    const double rest = std::nearbyint(seconds - hours * 3600.0);
    const vb::Date start = vb::DateSerial(1601, 1, 1);
    return vb::DateAdd(QStringLiteral("s"), rest, vb::DateAdd(QStringLiteral("h"), hours, start));
}

} // namespace ModGetSetDateFile
