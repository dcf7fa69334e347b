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
#include <QDirIterator>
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

// A picture of the program's own PNG files whose bytes were read, decoded
// once a run and shared from then on: windows made again and again (the
// register, the documents) find their pictures ready. A file that cannot be
// read is tried again next time.
QPixmap decodedOnce(const QString& path, const QByteArray& file)
{
    QPixmap picture;
    if (QPixmapCache::find(path, &picture))
        return picture;
    picture = QPixmap::fromImage(widgets::decodePng(file));
    if (!picture.isNull())
        QPixmapCache::insert(path, picture);
    return picture;
}

// The bytes of a file, read whole: a reader on the file itself would look the
// file up again and again. Empty when the file cannot be read.
QByteArray wholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same, read from its file unless it was decoded already.
QPixmap decodedOnce(const QString& path)
{
    QPixmap picture;
    if (path.isEmpty() || QPixmapCache::find(path, &picture))
        return picture;
    return decodedOnce(path, wholeFile(path));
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
    return libraryFolder() + QLatin1Char('/') + QString::number(size) + QLatin1Char('x') + QString::number(depth);
}

// The numbers of the icons in the folder of a class, in ascending order.
QList<int> iconNumbers(const QString& folder)
{
    QList<int> numbers;
    // The suffix is looked at here: a name filter would be matched through a
    // pattern compiled for the purpose; and the folder is walked once, without
    // the list of every entry's details that a listing makes.
    for (QDirIterator files(folder, QDir::Files); files.hasNext();) {
        files.next();
        const QString file = files.fileName();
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

// The file of the icon numbered name ("41") in the folder of its class.
QString iconFileIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// The icon file of key ("#41") in the class; empty for a key or class the
// library cannot hold.
QString iconPath(const QString& key, short size, short depth)
{
    if (!key.startsWith(QLatin1Char('#')) || !isKnownClass(size, depth))
        return {};
    return iconFileIn(classFolder(size, depth), key.mid(1));
}

// Adds the icon numbered name of the class whose folder is given to the
// image list of the latest load. The header tells whether the icon is of the
// class; the picture is decoded when it is first shown, as a toolbar shows
// only some of the icons it loads, and is then shared by every list that
// loads it.
void loadIcon(const QString& folder, const QString& name, short size)
{
    core::guarded(QStringLiteral("modEnumResIcons_LoadIconRes"), [&] {
        const QString path = iconFileIn(folder, name);
        const QByteArray file = wholeFile(path);
        if (widgets::pngSize(file) != QSize(size, size))
            return;
        if (!target)
            vb::raise(ObjectNotSet);
        target->addOnFirstUse(QStringLiteral("#") + name, QSize(size, size),
                              [path, file] { return decodedOnce(path, file); });
    });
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
    if (isKnownClass(size, depth))
        loadIcon(classFolder(size, depth), name, size);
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
            if (isKnownClass(size, depth)) {
                // The class's folder is worked out once for all its icons.
                const QString folder = classFolder(size, depth);
                for (int number : iconNumbers(folder))
                    loadIcon(folder, QString::number(number), size);
            }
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
