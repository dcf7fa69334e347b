#include "core/icons.h"

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "core/programstate.h"
#include "core/waitcursor.h"
#include "platform/os/folders.h"
#include "platform/vb/error.h"
#include "platform/widgets/iconfirstuse.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/pngpicture.h"
#include "platform/widgets/toolbar.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QPixmapCache>
#include <QPointer>
#include <algorithm>

namespace {

constexpr long ObjectNotSet = 91;
constexpr long ResourceNotFound = 326;
constexpr long InvalidPicture = 481;

// The image list the latest load fills.
QPointer<widgets::ImageList> target;

// A picture of the program's own PNG files, decoded once a run and shared from
// then on: windows made again and again (the register, the documents) find
// their pictures ready. A file that cannot be read is tried again next time.
QPixmap decodedOnce(const QString& path)
{
    QPixmap picture;
    if (path.isEmpty() || QPixmapCache::find(path, &picture))
        return picture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return picture;
    picture = QPixmap::fromImage(widgets::decodePng(file.readAll()));
    if (!picture.isNull())
        QPixmapCache::insert(path, picture);
    return picture;
}

bool isKnownClass(short size, short depth)
{
    const auto in = [](short value, std::initializer_list<short> set) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };
    return in(size, {16, 24, 32, 48}) && in(depth, {4, 16, 24, 32});
}

QString libraryFolder()
{
    return os::resourceFolder() + QStringLiteral("/icons");
}

QString classFolder(short size, short depth)
{
    return libraryFolder() + QStringLiteral("/%1x%2").arg(size).arg(depth);
}

// The numbers of the icons of a class, in ascending order.
QList<int> iconNumbers(short size, short depth)
{
    QList<int> numbers;
    if (!isKnownClass(size, depth))
        return numbers;
    // The suffix is looked at here: a name filter would be matched through a
    // pattern compiled for the purpose.
    const QStringList files = QDir(classFolder(size, depth)).entryList(QDir::Files, QDir::NoSort);
    for (const QString& file : files) {
        if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            continue;
        bool isNumber = false;
        const int number = file.chopped(4).toInt(&isNumber);
        if (isNumber && number >= 0 && number <= 65535)
            numbers << number;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The icon file of key ("#41") in the class; empty for a key or class the
// library cannot hold.
QString iconPath(const QString& key, short size, short depth)
{
    if (!key.startsWith(QLatin1Char('#')) || !isKnownClass(size, depth))
        return {};
    return classFolder(size, depth) + QLatin1Char('/') + key.mid(1) + QStringLiteral(".png");
}

// The bytes of the icon file of key in the class, read whole: a reader on the
// file itself would look the file up again and again. Empty when the library
// has no such file.
QByteArray iconFile(const QString& key, short size, short depth)
{
    const QString path = iconPath(key, size, depth);
    if (path.isEmpty())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The size that the header of a PNG file gives (its first chunk, IHDR: the
// width and the height, big-endian); an invalid size for other bytes.
QSize pngSize(const QByteArray& file)
{
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    if (file.size() < 24 || !file.startsWith(QByteArrayView(Signature, 8)) || file.mid(12, 4) != "IHDR")
        return {};
    const auto number = [&](int at) { return int(qFromBigEndian<quint32>(file.constData() + at)); };
    return QSize(number(16), number(20));
}

} // namespace

namespace modEnumResIcons {

short IconSize = 0;
short IconDepth = 0;

QPixmap GetPictureRes(const QString& key, short size, short depth)
{
    QPixmap picture;
    core::guarded(QStringLiteral("modEnumResIcons_GetPictureRes"), [&] {
        picture = decodedOnce(iconPath(key, size, depth));
        // A picture of another size is not of the class.
        if (picture.size() != QSize(size, size))
            picture = QPixmap();
    });
    return picture;
}

void LoadIconRes(const QString& name, short size, short depth)
{
    core::guarded(QStringLiteral("modEnumResIcons_LoadIconRes"), [&] {
        const QString key = QStringLiteral("#") + name;
        const QByteArray file = iconFile(key, size, depth);
        // The header tells whether the icon is of the class; the picture is
        // decoded when it is first shown, as a toolbar shows only some of
        // the icons it loads.
        if (pngSize(file) != QSize(size, size))
            return;
        if (!target)
            vb::raise(ObjectNotSet);
        target->addOnFirstUse(key, QSize(size, size), [file] { return QPixmap::fromImage(widgets::decodePng(file)); });
    });
}

} // namespace modEnumResIcons

namespace ModToolBar {

void GetIconsFromLibrary(widgets::ImageList* il, widgets::Toolbar* tb, bool clear)
{
    core::guarded(QStringLiteral("ModToolBar_GetIconsFromLibrary"), [&] {
        if (!il || !tb)
            vb::raise(ObjectNotSet);
        target = il;
        if (!QDir(libraryFolder()).exists()) {
            ModDocumenti::MsgErrore(QStringLiteral("Libreria icone non valida."));
            return;
        }
        tb->setImageList(nullptr);
        if (clear)
            il->clear();
        {
            WaitCursor wait;
            const short size = modEnumResIcons::IconSize;
            const short depth = modEnumResIcons::IconDepth;
            for (int number : iconNumbers(size, depth))
                modEnumResIcons::LoadIconRes(QString::number(number), size, depth);
        }
        if (il->count() > 0)
            tb->setImageList(il);
    });
}

} // namespace ModToolBar

namespace ModFileRes {

QPixmap LoadResPicture(int id, const QString& type)
{
    QPixmap picture;
    core::guarded(
        QStringLiteral("ModFileRes_LoadResPicture"),
        [&] {
            // The resources are files of their own here, read as they are: no
            // temporary copy is needed to load them.
            const QString file = libraryFolder() + QLatin1Char('/') + type + QLatin1Char('/')
                + QString::number(id) + QStringLiteral(".gif");
            QFile resource(file);
            if (!resource.open(QIODevice::ReadOnly))
                vb::raise(ResourceNotFound);
            if (!picture.loadFromData(resource.readAll(), "GIF"))
                vb::raise(InvalidPicture);
        },
        core::TailForm::B);
    return picture;
}

} // namespace ModFileRes

void core::resetIcons()
{
    target = nullptr;
    modEnumResIcons::IconSize = 0;
    modEnumResIcons::IconDepth = 0;
}

namespace core {

QPixmap windowPicture(const QString& window)
{
    return decodedOnce(os::resourceFolder() + QStringLiteral("/pictures/") + window + QStringLiteral(".png"));
}

QPixmap programIcon()
{
    return windowPicture(QStringLiteral("lorvo"));
}

QIcon iconOnFirstUse(const QString& file)
{
    return widgets::iconOnFirstUse([file] { return QIcon(decodedOnce(file)); });
}

} // namespace core
