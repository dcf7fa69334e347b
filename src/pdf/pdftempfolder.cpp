#include "pdf/pdftempfolder.h"

#include "platform/vb/error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace pdf {
namespace {

// A folder we made or own, not a link someone left in our way.
bool isOwnPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    return (info.st_mode & 0777) == 0700 || chmod(path.constData(), 0700) == 0;
}

QString makeFolder()
{
    const QString base = QDir::tempPath() + QStringLiteral("/lorvo-") + QString::number(getuid());
    const QByteArray path = QFile::encodeName(base);
    if ((mkdir(path.constData(), 0700) == 0 || errno == EEXIST) && isOwnPrivateFolder(path))
        return base;
    // The usual name is taken by something that is not ours: a fresh folder
    // with an unguessable name serves the rest of this run instead.
    static QString fallback;
    if (!fallback.isEmpty() && isOwnPrivateFolder(QFile::encodeName(fallback)))
        return fallback;
    QByteArray pattern = path + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
        return fallback = QFile::decodeName(pattern);
    throw vb::Error(vb::ErrNo::PathFileAccess, vb::errorText(vb::ErrNo::PathFileAccess) + QStringLiteral(": ") + base);
}

} // namespace

QString privateTempFolder()
{
    return makeFolder();
}

quint64 tempNameNumber(const QDateTime& now, int randomDigit)
{
    const QString digits = QString::number(now.date().day()) + now.time().toString(QStringLiteral("HHmmss"))
                           + QString::number(randomDigit % 10);
    return digits.toULongLong();
}

QString tempPdfName(quint64 number)
{
    return QStringLiteral("~") + QString::number(number, 16).toUpper() + QStringLiteral(".pdf");
}

} // namespace pdf
