/*
 * Keeps pictures scaled to one size and turns references to them (a position, a key or nothing)
 * into icons. ImageList takes its size from the first picture if none was set, stores the images
 * in a keyed list that checks index and key, and emits changed after adding, removing or clearing.
 * A picture added for later reading is read and fitted when picture() is first called.
 */
#include "imagelist.h"

namespace widgets {

namespace {

// A picture of another size is scaled to the list's.
QPixmap fitted(const QPixmap& picture, const QSize& size)
{
    return picture.size() == size || picture.isNull()
               ? picture
               : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ListImage::ListImage(ImageList& owner, QString key, QPixmap picture)
    : owner_(owner), key_(std::move(key)), picture_(std::move(picture))
{
}

ListImage::ListImage(ImageList& owner, QString key, QSize size, std::function<QPixmap()> read)
    : owner_(owner), key_(std::move(key)), size_(size), read_(std::move(read))
{
}

const QPixmap& ListImage::picture() const
{
    if (read_) {
        const std::function<QPixmap()> read = std::move(read_);
        // Emptied before reading, so a read that fails is not tried again; whatever it gives, a
        // null picture included, is kept.
        read_ = nullptr;
        picture_ = fitted(read(), size_);
    }
    return picture_;
}

int ListImage::index() const
{
    return owner_.indexOf(this);
}

QIcon ImageRef::resolve(const ImageList* list) const
{
    if (isNone())
        return {};
    // The list is checked before the index, so without a list even index 0 raises.
    if (!list)
        raiseCollectionError(ErrNo::ImageListNotInitialized);
    if (const int* index = std::get_if<int>(&ref_)) {
        // The old controls took 0 as "no picture".
        if (*index == 0)
            return {};
        // Asking for the picture reads a deferred one here, not when the icon is painted.
        return QIcon(list->item(*index).picture());
    }
    return QIcon(list->item(std::get<QString>(ref_)).picture());
}

QIcon ImageRef::resolveOrNone(const ImageList* list) const
{
    try {
        return resolve(list);
    } catch (const vb::Error&) {
        return {};
    }
}

ImageList::ImageList(QObject* parent) : QObject(parent) {}

ListImage& ImageList::add(int index, const QString& key, const QPixmap& picture)
{
    if (size_.isEmpty())
        size_ = picture.size();
    ListImage& image = images_.insert(index, std::make_unique<ListImage>(*this, key, fitted(picture, size_)));
    emit changed();
    return image;
}

ListImage& ImageList::addOnFirstUse(const QString& key, const QSize& size, std::function<QPixmap()> read)
{
    if (size_.isEmpty())
        size_ = size;
    ListImage& image = images_.insert(0, std::make_unique<ListImage>(*this, key, size_, std::move(read)));
    emit changed();
    return image;
}

void ImageList::remove(int index)
{
    // The image is destroyed here, before changed is emitted; references to it end with this call.
    images_.take(index);
    emit changed();
}

void ImageList::clear()
{
    images_.clear();
    emit changed();
}

void ImageList::setImageSize(int width, int height)
{
    if (!images_.isEmpty())
        vb::raise(vb::ErrNo::InvalidProcedureCall);
    size_ = QSize(width, height);
}

} // namespace widgets
