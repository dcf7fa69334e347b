/*
 * Checks the project's PNG decoder against Qt's reader, which serves as the measure of what is
 * right. Valid pictures come from the program's resources, from Qt's writer and from libpng
 * directly, and must give the same pixels; damaged bytes must give a null picture from both
 * readers. The damaged cases are cut or altered copies of one good file, with the checksum made
 * right again where a later stage of decoding is to find the fault. Reading the size from the
 * header is checked on its own.
 */
#include "platform/widgets/pngpicture.h"

#include "support/testpaths.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageWriter>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>
#include <png.h>

#include <utility>
#include <vector>

using widgets::decodePng;
using widgets::pngSize;

namespace {

// What Qt's own reader makes of the bytes.
QImage qtDecoded(const QByteArray& bytes)
{
    return QImage::fromData(bytes, "PNG");
}

// The two pictures have the same size and, pixel for pixel, the same
// colours and alpha, whatever formats they are kept in.
::testing::AssertionResult samePixels(const QImage& decoded, const QImage& expected)
{
    // Two null pictures do not count as equal, so a sample that neither reader can decode fails.
    if (decoded.isNull() || expected.isNull())
        return ::testing::AssertionFailure() << "null picture: ours " << decoded.isNull() << ", Qt's "
                                             << expected.isNull();
    if (decoded.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << decoded.width() << "x" << decoded.height()
                                             << " instead of " << expected.width() << "x" << expected.height();
    // Both are brought to 8 bits a channel, so 16-bit pictures are compared after that reduction.
    const QImage ours = decoded.convertToFormat(QImage::Format_ARGB32);
    const QImage theirs = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            if (ours.pixel(x, y) != theirs.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << std::hex << ours.pixel(x, y) << " instead of "
                       << theirs.pixel(x, y);
        }
    }
    return ::testing::AssertionSuccess();
}

// The file's bytes as Qt's writer makes them. It chooses the PNG kind from the image's format, so
// the callers pick the kind by converting the image first.
QByteArray written(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// A picture whose pixels differ from their neighbours in every channel,
// alpha included, so that a channel swapped or scaled wrongly shows.
QImage varied(QImage::Format format, int width = 13, int height = 7)
{
    QImage image(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The step sets the channels apart: the first pixel has 12345, 24690 and 37035 for
            // red, green and blue, and 49380 before the alpha is adjusted.
            const auto level = [&](int step) { return quint16((x * 4099 + y * 7919 + step * 12345) % 65536); };
            // Setting a bit in both bytes keeps alpha above zero even at 8 bits: 49380 is 0xC0E4
            // and becomes 0xC1E5. No pixel is wholly transparent.
            image.setPixelColor(x, y, QColor::fromRgba64(level(1), level(2), level(3), level(4) | 0x0101));
        }
    }
    // Built at 16 bits a channel and converted last, so every format starts from the same colours.
    return image.convertToFormat(format);
}

// Five entries, of which three change with alpha: one becomes clear, one partly clear and one
// almost opaque.
QImage palette(bool withAlpha)
{
    QImage image(11, 9, QImage::Format_Indexed8);
    image.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 128, 0, withAlpha ? 0 : 255),
                         qRgba(10, 20, 200, withAlpha ? 100 : 255), qRgba(250, 240, 5, 255),
                         qRgba(1, 2, 3, withAlpha ? 254 : 255)});
    // The remainder keeps the index within the five entries, and the first row already uses them
    // all: 0, 1, 2, 3, 4, 0 and so on.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + 2 * y) % 5));
    return image;
}

// A PNG written by libpng itself, for the kinds Qt's writer never makes
// (grey with alpha, interlaced, a gamma of its own): samples of the given
// depth, varied as above.
struct RawPng {
    int colorType;
    int bitDepth;
    bool interlaced = false;
    double gamma = 0;   // no gAMA chunk
    // Neither side is a multiple of 8, the block size of the interlacing, so its passes end in
    // incomplete blocks.
    int width = 10;
    int height = 9;
};

int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;   // palette indexes
    }
}

// libpng calls this for each piece it writes. The pointer it keeps is the byte array handed to
// png_set_write_fn, so the two must agree on the type.
void appendTo(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// Gives empty bytes when libpng reports an error; the test that uses the samples refuses empty
// ones before decoding.
QByteArray writtenByLibpng(const RawPng& raw)
{
    const int samplesPerRow = raw.width * channelsOf(raw.colorType);
    const int bytesPerSample = raw.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(size_t(raw.height),
                                            std::vector<png_byte>(size_t(samplesPerRow * bytesPerSample)));
    // A palette sample is an index and must stay below the five colours set further down; other
    // samples may use the full depth, 256 values at 8 bits. For i = 1 and y = 0 the sum is 4116,
    // which gives 20 at 8 bits and 1 in a palette.
    const int top = raw.colorType == PNG_COLOR_TYPE_PALETTE ? 5 : (1 << raw.bitDepth);
    for (int y = 0; y < raw.height; ++y) {
        for (int i = 0; i < samplesPerRow; ++i) {
            const int value = (i * 4099 + y * 7919 + 17) % top;
            // PNG stores 16-bit samples with the high byte first, whatever the machine's own
            // order.
            if (raw.bitDepth == 16)
                qToBigEndian(quint16(value), &rows[size_t(y)][size_t(2 * i)]);
            else
                rows[size_t(y)][size_t(i)] = png_byte(value);
        }
    }
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    const std::vector<png_color> colors = {{255, 0, 0}, {0, 128, 0}, {10, 20, 200}, {250, 240, 5}, {1, 2, 3}};
    // Fewer than the colours: entries without an alpha of their own are opaque, so the last two
    // need none.
    const std::vector<png_byte> alphas = {255, 0, 100};

    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. The vectors and the byte array are
    // made before it, and no other object with a destructor is created between here and the last
    // libpng call, so the jump skips no clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(raw.width), png_uint_32(raw.height), raw.bitDepth, raw.colorType,
                 raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (raw.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    if (raw.gamma > 0)
        png_set_gAMA(png, info, raw.gamma);
    png_write_info(png, info);
    png_set_interlace_handling(png);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// ---- the same pixels as Qt's reader ------------------------------------

TEST(PngPicture, EveryPictureOfTheProgramDecodesAsQtDecodesIt)
{
    // Counted so that a wrong or empty folder fails instead of passing with nothing checked.
    int pictures = 0;
    QDirIterator files(testpaths::sourceFolder() + QStringLiteral("/resources"), {QStringLiteral("*.png")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(samePixels(decodePng(bytes), qtDecoded(bytes))) << file.fileName().toStdString();
        ++pictures;
    }
    EXPECT_GT(pictures, 0) << "no pictures found under the resources";
}

struct Sample {
    const char* kind;
    QByteArray bytes;
};

class KindsOfPng : public ::testing::TestWithParam<Sample> {};

TEST_P(KindsOfPng, DecodeAsQtDecodesThem)
{
    const Sample& sample = GetParam();
    // Empty bytes mean the sample could not be written, which is a fault of the test's own data.
    ASSERT_FALSE(sample.bytes.isEmpty());
    const QImage decoded = decodePng(sample.bytes);
    EXPECT_TRUE(samePixels(decoded, qtDecoded(sample.bytes)));
    // A picture that has transparent pixels keeps them; an opaque one is
    // opaque, which lets a pixmap made of it skip blending.
    EXPECT_EQ(decoded.hasAlphaChannel(), qtDecoded(sample.bytes).hasAlphaChannel());
    EXPECT_EQ(pngSize(sample.bytes), decoded.size());
}

// The first ten samples come from Qt's writer, the others from libpng, whose values stand in the
// order of RawPng's fields. The interlaced palette gives a gamma of 0, meaning none, just to reach
// the width and height behind it.
INSTANTIATE_TEST_SUITE_P(
    Samples, KindsOfPng,
    ::testing::Values(
        Sample{"colours with alpha", written(varied(QImage::Format_ARGB32))},
        Sample{"opaque colours", written(varied(QImage::Format_RGB32))},
        Sample{"palette", written(palette(false))},
        Sample{"followed by bytes of no chunk", written(palette(false)) + QByteArray("\0\1 and more")},
        Sample{"palette with transparent entries", written(palette(true))},
        Sample{"grey", written(varied(QImage::Format_Grayscale8))},
        Sample{"grey, 16 bits", written(varied(QImage::Format_Grayscale16))},
        Sample{"colours with alpha, 16 bits", written(varied(QImage::Format_RGBA64))},
        Sample{"opaque colours, 16 bits", written(varied(QImage::Format_RGBX64))},
        Sample{"one bit", written(varied(QImage::Format_Mono))},
        Sample{"grey with alpha", writtenByLibpng({PNG_COLOR_TYPE_GRAY_ALPHA, 8})},
        Sample{"grey with alpha, 16 bits", writtenByLibpng({PNG_COLOR_TYPE_GRAY_ALPHA, 16})},
        Sample{"grey, 2 bits", writtenByLibpng({PNG_COLOR_TYPE_GRAY, 2})},
        Sample{"palette, 4 bits", writtenByLibpng({PNG_COLOR_TYPE_PALETTE, 4})},
        Sample{"interlaced colours with alpha", writtenByLibpng({PNG_COLOR_TYPE_RGB_ALPHA, 8, true})},
        Sample{"interlaced palette", writtenByLibpng({PNG_COLOR_TYPE_PALETTE, 8, true, 0, 23, 17})},
        Sample{"interlaced, 16 bits", writtenByLibpng({PNG_COLOR_TYPE_RGB, 16, true})},
        Sample{"interlaced grey with alpha, 16 bits", writtenByLibpng({PNG_COLOR_TYPE_GRAY_ALPHA, 16, true})},
        // libpng would turn these colours to sRGB; Qt draws them as stored.
        Sample{"a gamma of its own", writtenByLibpng({PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 1.0})},
        Sample{"16 bits with a gamma of its own", writtenByLibpng({PNG_COLOR_TYPE_RGB, 16, false, 0.8})}),
    [](const ::testing::TestParamInfo<Sample>& info) {
        // Test names may hold letters, digits and underscores, so each run of other characters
        // becomes one underscore: "grey, 16 bits" turns into "grey_16_bits". Two kinds that differ
        // only in punctuation would get the same name, which is not allowed.
        QString name = QString::fromLatin1(info.param.kind);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.toStdString();
    });

// ---- what is not a whole valid PNG -------------------------------------

// Where the data of the file's first chunk of the type starts, and its length.
std::pair<qsizetype, qsizetype> chunkData(const QByteArray& file, const char* type)
{
    // A chunk is a length of four bytes, a type of four, the data and a CRC of four. In a PNG
    // "IHDR" is found at 12, so its data starts at 16 and its length, 13, is read from 8. The type
    // must be in the file, as nothing here handles a search that finds none.
    const qsizetype at = file.indexOf(type);
    return {at + 4, qsizetype(qFromBigEndian<quint32>(file.constData() + at - 4))};
}

// Works on a copy, so the shared good file stays whole. XOR with a value other than zero is
// certain to change the byte.
QByteArray withByteFlipped(QByteArray file, qsizetype at)
{
    file[at] = char(file[at] ^ 0x5a);
    return file;
}

// The file with the chunk's CRC made right again after its data changed.
QByteArray withCrcRecomputed(QByteArray file, const char* type)
{
    const auto [data, length] = chunkData(file, type);
    quint32 crc = 0xffffffffU;
    // The CRC covers the type and the data but not the length, so it starts four bytes before the
    // data. For the header that is bytes 12 to 28, with the result stored at 29.
    for (qsizetype i = data - 4; i < data + length; ++i) {
        crc ^= quint8(file[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1)));
    }
    qToBigEndian(crc ^ 0xffffffffU, file.data() + data + length);
    return file;
}

struct BadBytes {
    const char* what;
    QByteArray bytes;
};

class NotAWholePng : public ::testing::TestWithParam<BadBytes> {};

// Qt's reader is asked as well, which shows that the bytes are bad by its measure and not merely
// unsupported here.
TEST_P(NotAWholePng, GivesANullPictureAsQtsReaderDoes)
{
    const BadBytes& bad = GetParam();
    EXPECT_TRUE(decodePng(bad.bytes).isNull());
    EXPECT_TRUE(qtDecoded(bad.bytes).isNull());
}

// Of varied colours and 40 by 30, so that its image data is long enough for the cuts and changes
// made inside it.
const QByteArray Whole = written(varied(QImage::Format_ARGB32, 40, 30));

// A good picture in another format, so the refusal can come from nothing but its kind.
QByteArray bmp()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    varied(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

// The size comes from the header alone, whatever follows it; bytes without
// a whole header have none.
TEST(PngSize, IsReadFromAWholeHeader)
{
    // A whole header ends at byte 33: 8 for the signature, 4 for the length, 4 for the type, 13 of
    // data and 4 for the CRC. With 32 bytes the last one of the CRC is missing, and no size may be
    // given.
    const struct {
        const char* what;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"whole", Whole, QSize(40, 30)},
        {"cut after the header", Whole.first(33), QSize(40, 30)},
        {"cut inside the header", Whole.first(32), QSize()},
        {"the signature alone", Whole.first(8), QSize()},
        {"a BMP", bmp(), QSize()},
        {"empty", QByteArray(), QSize()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pngSize(c.bytes), c.size) << c.what;
}

// The offsets follow from the layout. The end chunk has no data and takes 12 bytes, its CRC last;
// byte 30 lies in the header's CRC at 29 to 32; the place just after the image data is the first
// byte of its CRC. Width stands at 16 to 19 and height at 20 to 23, and both are replaced by as
// many bytes, so nothing moves. Where the CRC is made right again, the checksum passes and the
// altered contents themselves have to be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotAWholePng,
    ::testing::Values(
        BadBytes{"empty", QByteArray()},
        BadBytes{"a BMP", bmp()},
        BadBytes{"text", QByteArray("GIF89a, or so it says")},
        BadBytes{"the signature alone", Whole.first(8)},
        BadBytes{"cut inside the header", Whole.first(20)},
        BadBytes{"cut after the header", Whole.first(33)},
        BadBytes{"cut inside the image data", Whole.first(Whole.indexOf("IDAT") + 60)},
        BadBytes{"cut before the end chunk", Whole.first(Whole.size() - 12)},
        BadBytes{"end chunk's CRC wrong", withByteFlipped(Whole, Whole.size() - 1)},
        BadBytes{"header's CRC wrong", withByteFlipped(Whole, 30)},
        BadBytes{"image data's CRC wrong",
                 withByteFlipped(Whole, chunkData(Whole, "IDAT").first + chunkData(Whole, "IDAT").second)},
        BadBytes{"image data corrupted",
                 withCrcRecomputed(withByteFlipped(Whole, chunkData(Whole, "IDAT").first + 12), "IDAT")},
        BadBytes{"width zero", withCrcRecomputed(QByteArray(Whole).replace(16, 4, QByteArray(4, '\0')), "IHDR")},
        // 30,000 pixels square: more than Qt's reader makes room for.
        BadBytes{"larger than the reader's limit",
                 withCrcRecomputed(QByteArray(Whole).replace(16, 8, QByteArray::fromHex("0000753000007530")), "IHDR")}),
    [](const ::testing::TestParamInfo<BadBytes>& info) {
        // Made into a valid test name as for the samples above: "end chunk's CRC wrong" becomes
        // "end_chunk_s_CRC_wrong".
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.toStdString();
    });

} // namespace
