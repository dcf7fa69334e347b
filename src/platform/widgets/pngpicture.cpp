#include "pngpicture.h"

#include <QImageReader>
#include <QtEndian>
#include <png.h>

#include <cstring>

namespace widgets {

namespace {

constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype SignatureSize = 8;
constexpr qsizetype ChunkFrame = 12;   // the length and the type before the data, the CRC after it
constexpr char EndChunk[] = "\0\0\0\0IEND\xae\x42\x60\x82";

// Where the header chunk's data (IHDR) begins, and where it ends, its CRC
// included.
constexpr qsizetype HeaderData = SignatureSize + 8;
constexpr qsizetype HeaderEnd = SignatureSize + ChunkFrame + 13;

// Whether the bytes begin as a PNG file does: the signature, then a whole
// header chunk.
bool startsWithHeader(QByteArrayView file)
{
    return file.size() >= HeaderEnd && file.first(SignatureSize) == QByteArrayView(Signature, SignatureSize)
           && file.sliced(SignatureSize + 4, 4) == "IHDR";
}

// What the chunks of a file tell before it is decoded.
struct Chunks {
    bool whole = false;           // every chunk complete, up to the end chunk
    bool sixteenBitInterlaced = false;
    qsizetype gammaAt = -1;       // the gAMA chunk, when the file has one
    qsizetype gammaSize = 0;
};

Chunks walk(QByteArrayView file)
{
    Chunks chunks;
    if (!startsWithHeader(file))
        return chunks;
    chunks.sixteenBitInterlaced = file[HeaderData + 8] == 16 && file[HeaderData + 12] != 0;
    bool imageData = false;
    for (qsizetype at = SignatureSize; at + ChunkFrame <= file.size();) {
        const quint32 length = qFromBigEndian<quint32>(file.data() + at);
        if (length > quint32(file.size() - at - ChunkFrame))
            return chunks;
        const QByteArrayView type = file.sliced(at + 4, 4);
        const qsizetype size = ChunkFrame + qsizetype(length);
        if (type == "IEND") {
            // libpng refuses an end chunk with data or with a wrong CRC.
            chunks.whole = file.sliced(at, size) == QByteArrayView(EndChunk, ChunkFrame);
            return chunks;
        }
        if (type == "IDAT")
            imageData = true;
        else if (type == "gAMA" && !imageData) {
            chunks.gammaAt = at;
            chunks.gammaSize = size;
        }
        at += size;
    }
    return chunks;
}

// Decodes the whole file with libpng's simplified reader.
QImage decode(QByteArrayView bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), size_t(bytes.size())))
        return {};
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // The bytes of QImage's 32-bit formats in memory follow the machine's
    // byte order.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // Sixteen-bit colours are taken as stored, as Qt does, not as linear light.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Qt's reader refuses a picture larger than its limit (in megabytes; none
    // when 0) before making room for it.
    const qint64 bytesNeeded = qint64(png.width) * png.height * 4;
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (png.width > 0x7fffffffU || png.height > 0x7fffffffU || (limit > 0 && bytesNeeded > limit)) {
        png_image_free(&png);
        return {};
    }
    QImage image(int(png.width), int(png.height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        png_image_free(&png);
        return {};
    }
    // finish_read frees libpng's state whether it succeeds or not.
    if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return {};
    return image;
}

} // namespace

QSize pngSize(QByteArrayView bytes)
{
    if (!startsWithHeader(bytes))
        return {};
    const auto number = [&](qsizetype at) { return int(qFromBigEndian<quint32>(bytes.data() + at)); };
    return QSize(number(HeaderData), number(HeaderData + 4));
}

QImage decodePng(QByteArrayView bytes)
{
    const Chunks chunks = walk(bytes);
    // Qt's reader wants the end chunk too.
    if (!chunks.whole)
        return {};
    // libpng's simplified reader scales the rows of an interlaced sixteen-bit
    // file wrongly to eight bits: those rare files are left to Qt's reader.
    if (chunks.sixteenBitInterlaced)
        return QImage::fromData(bytes, "PNG");
    // libpng's reader turns the colours of a file with a gamma of its own to
    // sRGB, while Qt's draws them as stored: without the chunk libpng takes
    // them as they are too.
    if (chunks.gammaAt >= 0) {
        QByteArray withoutGamma = bytes.first(chunks.gammaAt).toByteArray();
        withoutGamma.append(bytes.sliced(chunks.gammaAt + chunks.gammaSize));
        return decode(withoutGamma);
    }
    return decode(bytes);
}

} // namespace widgets
