#pragma once

#include <QPixmap>

// A plain square picture: enough for an image list or a button, and told
// apart from others by its colour and size.
inline QPixmap square(Qt::GlobalColor color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return pixmap;
}
