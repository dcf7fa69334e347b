#pragma once

#include <QByteArrayView>
#include <QImage>

namespace widgets {

// The picture of a PNG file's bytes, decoded by libpng alone: Qt's image
// reader loads every image plugin it has at its first use, which the start
// of the program pays for although PNG needs none of them. The pixels are
// those Qt's reader gives (colours as stored, alpha not premultiplied); a
// null image for bytes that are not a whole valid PNG, or whose picture is
// larger than Qt's reader would allocate.
QImage decodePng(QByteArrayView bytes);

// The width and height a PNG file's header gives, read without decoding the
// file; an invalid size for bytes that do not begin as a PNG file does.
QSize pngSize(QByteArrayView bytes);

} // namespace widgets
