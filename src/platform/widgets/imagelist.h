#pragma once

#include "keyedlist.h"

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QVariant>
#include <functional>
#include <variant>

namespace widgets {

class ImageList;

// One picture of an image list.
class ListImage {
public:
    ListImage(ImageList& owner, QString key, QPixmap picture);
    // A picture that read() gives the first time it is asked for, fitted to
    // size then.
    ListImage(ImageList& owner, QString key, QSize size, std::function<QPixmap()> read);

    int index() const;
    const QString& key() const { return key_; }
    const QPixmap& picture() const;
    QVariant tag;

private:
    ImageList& owner_;
    QString key_;
    mutable QPixmap picture_;
    QSize size_;
    mutable std::function<QPixmap()> read_;   // empty once read
};

// An image named the way the old controls took it: by its 1-based index in
// the bound image list, by its key, or not at all.
class ImageRef {
public:
    ImageRef() = default;
    ImageRef(int index) : ref_(index) {}
    ImageRef(const QString& key) : ref_(key) {}
    ImageRef(const char* key) : ref_(QString::fromUtf8(key)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(ref_); }
    bool operator==(const ImageRef&) const = default;

    // The picture in list; raises 35613 without a list, 35600/35601 when the
    // list does not hold it. No image gives a null icon.
    QIcon resolve(const ImageList* list) const;
    // The same, but a picture that is no longer there gives a null icon: used
    // when an image list changes under a control that already shows it.
    QIcon resolveOrNone(const ImageList* list) const;

private:
    std::variant<std::monostate, int, QString> ref_;
};

// A list of pictures of one size, addressed by key ("#41") or by index. The
// size is fixed by the first picture unless it was set before; pictures of
// another size are scaled to it.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr);

    // index 0 appends; otherwise the picture is inserted at that position.
    ListImage& add(int index, const QString& key, const QPixmap& picture);
    ListImage& add(const QString& key, const QPixmap& picture) { return add(0, key, picture); }
    // Appends a picture of that size that read() gives when it is first
    // asked for: a list whose pictures are not all shown reads only those
    // that are.
    ListImage& addOnFirstUse(const QString& key, const QSize& size, std::function<QPixmap()> read);

    ListImage& item(int index) const { return images_.at(index); }
    ListImage& item(const QString& key) const { return images_.at(key); }
    int count() const { return images_.count(); }
    int indexOf(const ListImage* image) const { return images_.indexOf(image); }

    void remove(int index);
    void remove(const QString& key) { remove(item(key).index()); }
    void clear();

    int imageWidth() const { return size_.width(); }
    int imageHeight() const { return size_.height(); }
    // The size can change only while the list is empty, as before.
    void setImageSize(int width, int height);
    QSize imageSize() const { return size_; }

signals:
    // Pictures were added, removed or cleared: controls redraw their icons.
    void changed();

private:
    KeyedList<ListImage> images_;
    QSize size_;
};

} // namespace widgets
