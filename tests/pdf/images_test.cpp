// BMP pictures: decoding, encoding, and refusing what cannot be read.
#include "pdf/bmpimage.h"
#include "pdftestsupport.h"
#include "support/testpaths.h"

#include <QFile>

namespace pdftest {
namespace {

// A BMP with the 40-byte header; rows as stored (bottom-up, padding included).
std::string bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, const std::string& pixels,
                int paletteEntries = 0, std::uint32_t compression = 0)
{
    // BMP numbers are little-endian, so the low byte goes first. Shifting byte by byte keeps the
    // result independent of the machine, and the braces keep zero bytes in the string.
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    std::string palette;
    // A palette entry is four bytes, blue, green, red and a reserved 0. Entry i is the grey of
    // level i.
    for (int i = 0; i < paletteEntries; ++i)
        palette += std::string{static_cast<char>(i), static_cast<char>(i), static_cast<char>(i), 0};
    // The pixels follow the 14-byte file header, the 40-byte picture header and the palette. With
    // 256 entries that is 54 + 1024 = 1078.
    const auto offset = static_cast<std::uint32_t>(54 + palette.size());
    // The fields after the compression stay 0; for the number of colours used, 0 means the full
    // palette for the depth. A negative height is written as its two's complement, which lets a
    // test build a top-down picture.
    return "BM" + u32(offset + static_cast<std::uint32_t>(pixels.size())) + u16(0) + u16(0) + u32(offset) + u32(40)
           + u32(static_cast<std::uint32_t>(width)) + u32(static_cast<std::uint32_t>(height)) + u16(1) + u16(bits)
           + u32(compression) + u32(0) + u32(0) + u32(0) + u32(0) + u32(0) + palette + pixels;
}

TEST(BmpDecoding, TwentyFourBitPixelAndItsGreyLevel)
{
    // BMP stores blue, green, red, so the decoded pixel comes out reversed as 30, 20, 10. The
    // fourth byte only pads the row to a multiple of four.
    const std::string file = bmp(1, 1, 24, std::string{10, 20, 30, 0});
    pdf::DecodedImage image;
    ASSERT_EQ(pdf::decodeBmp(file, false, image), pdf::BmpResult::Decoded);
    EXPECT_EQ(image.samples, (std::string{30, 20, 10}));
    ASSERT_EQ(pdf::decodeBmp(file, true, image), pdf::BmpResult::Decoded);
    EXPECT_EQ(image.samples, std::string{23});
}

// The three pure colours give 84, 150 and 28, which add up to 262. White therefore has to be
// capped at 255, or it would overflow a byte, and a mid-grey of 128 comes out slightly lighter, at
// 132.
TEST(BmpDecoding, GreyLevels)
{
    EXPECT_EQ(pdf::greyLevel(255, 0, 0), 84);
    EXPECT_EQ(pdf::greyLevel(0, 255, 0), 150);
    EXPECT_EQ(pdf::greyLevel(0, 0, 255), 28);
    EXPECT_EQ(pdf::greyLevel(255, 255, 255), 255);
    EXPECT_EQ(pdf::greyLevel(128, 128, 128), 132);
    EXPECT_EQ(pdf::greyLevel(0, 0, 0), 0);
}

TEST(BmpDecoding, StridePaddingNeverReachesTheSamples)
{
    struct Case {
        std::int32_t width;
        std::uint16_t bits;
        // Bytes per stored row, rounded up to a multiple of four. Three pixels of 24 bits need 9
        // bytes and take 12; 33 pixels of one bit need 5 and take 8.
        std::size_t stride;
        // Bytes of a row that carry pixels. A started byte counts in full, so 7 pixels of 4 bits,
        // 28 bits, keep 4 bytes.
        std::size_t kept;
    };
    const Case cases[] = {{3, 24, 12, 9}, {4, 24, 12, 12}, {5, 8, 8, 5}, {7, 4, 4, 4}, {33, 1, 8, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        std::string rows;
        // Fills the first stored row with a, the second with b, and the padding with #, so a stray
        // padding byte is visible in the result.
        for (std::size_t i = 0; i < 2 * c.stride; ++i)
            rows += static_cast<char>(i % c.stride < c.kept ? 'a' + i / c.stride : '#');
        pdf::DecodedImage image;
        ASSERT_EQ(pdf::decodeBmp(bmp(c.width, 2, c.bits, rows, c.bits == 24 ? 0 : 1 << c.bits), false, image),
                  pdf::BmpResult::Decoded);
        const std::size_t perRow = c.bits == 24 ? c.kept : c.kept;
        // The samples keep the order of the file, a before b. As BMP stores the bottom row first,
        // decoded pictures are upside down until they are placed.
        EXPECT_EQ(image.samples, std::string(perRow, 'a') + std::string(perRow, 'b'));
    }
}

// There are two ways to fail. A file that is no BMP, or of a kind not handled (16 bits,
// compressed, negative height), gives a result code; a BMP that ends too early throws vb::Error.
TEST(BmpDecoding, RefusedAndBrokenFiles)
{
    pdf::DecodedImage image;
    EXPECT_EQ(pdf::decodeBmp("", false, image), pdf::BmpResult::NotBmp);
    EXPECT_EQ(pdf::decodeBmp("GIF89a", false, image), pdf::BmpResult::NotBmp);
    EXPECT_EQ(pdf::decodeBmp(bmp(1, 1, 16, std::string(4, 0)), false, image), pdf::BmpResult::Unsupported);
    EXPECT_EQ(pdf::decodeBmp(bmp(1, 1, 8, std::string(4, 0), 256, 1), false, image), pdf::BmpResult::Unsupported);
    EXPECT_EQ(pdf::decodeBmp(bmp(1, -1, 24, std::string(4, 0)), false, image), pdf::BmpResult::Unsupported);
    // Four pixels of 24 bits fill 12 bytes without padding, so four rows make 48. The cuts below
    // end one byte short of the pixels, inside the 54-byte header, and inside the palette.
    const std::string whole = bmp(4, 4, 24, std::string(48, 1));
    EXPECT_THROW(pdf::decodeBmp(whole.substr(0, whole.size() - 1), false, image), vb::Error);
    EXPECT_THROW(pdf::decodeBmp(whole.substr(0, 30), false, image), vb::Error);
    EXPECT_THROW(pdf::decodeBmp(bmp(1, 1, 8, std::string(4, 0), 256).substr(0, 100), false, image), vb::Error);
}

// Four bytes become five characters, and a short last group of n bytes becomes n + 1. The byte FF,
// padded with zeros, has 81 as both of its first base-85 digits, which is the letter r. The short
// form z stands for four zero bytes only, so a single zero byte gives two exclamation marks.
TEST(Ascii85, PublishedEncoding)
{
    EXPECT_EQ(pdf::toAscii85(std::string(4, '\0')), "z~>");
    EXPECT_EQ(pdf::toAscii85(std::string{0, 0, 0, 1}), "!!!!\"~>");
    EXPECT_EQ(pdf::toAscii85(std::string(1, '\xFF')), "rr~>");
    EXPECT_EQ(pdf::toAscii85(std::string(1, '\0')), "!!~>");
    EXPECT_EQ(pdf::toAscii85("Man "), "9jqo^~>");
    EXPECT_EQ(pdf::toAscii85(""), "~>");
}

class ImagesInFile : public PdfTest {
protected:
    // Writes the bytes unchanged and returns the path. The local QFile closes on return, so
    // everything is on disk before the writer opens it.
    QString writeBmp(const QString& name, const std::string& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
};

TEST_F(ImagesInFile, BadPicturesAreRefusedAndTheFileStaysSound)
{
    const std::string good = bmp(2, 2, 24, std::string(16, 7));
    struct Case {
        const char* name;
        std::string bytes;
        // Whether the failure reaches the error handler. A damaged BMP does; files of an
        // unsupported or foreign kind are turned down with just a false result.
        bool reported;
    };
    const Case cases[] = {
        {"truncated.bmp", good.substr(0, good.size() - 3), true},
        {"compressed.bmp", bmp(2, 2, 8, std::string(8, 0), 256, 1), false},
        {"sixteen.bmp", bmp(2, 2, 16, std::string(8, 0)), false},
        {"notbmp.bmp", "not a picture", false},
        {"empty.bmp", "", false},
    };
    clsPDF& pdf = openWriter(QStringLiteral("bad.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round, so the count below belongs to this picture alone.
        errors.clear();
        // The same name is used throughout: a refused picture must not leave its name behind.
        EXPECT_FALSE(pdf.LoadImgFromBMPFile(QStringLiteral("1Img"), writeBmp(QLatin1String(c.name), c.bytes), 0));
        ASSERT_EQ(errors.size(), c.reported ? 1U : 0U);
        if (c.reported) {
            EXPECT_EQ(errors[0].routine, QStringLiteral("clsPDF_LeggeBMP"));
        }
    }
    EXPECT_FALSE(pdf.LoadImgFromBMPFile(QStringLiteral("1Img"), path(QStringLiteral("absent.bmp")), 0));
    pdf.StartPage();
    pdf.EndPage();
    pdf.ClosePDFFile();
    EXPECT_FALSE(readBytes(writerPath).contains("/Image"));
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

TEST_F(ImagesInFile, GreyPaletteAndAscii85Streams)
{
    clsPDF& pdf = openWriter(QStringLiteral("grey.pdf"));
    pdf.EncodeASCII85(true);
    EXPECT_TRUE(pdf.LoadImgFromBMPFile(QStringLiteral("1Img"),
                                       testpaths::dataFolder(QStringLiteral("pdf")) + QStringLiteral("/bits8.bmp"), 1));
    // The rejected depth accounts for the single error counted at the end.
    pdf.LoadImgFromArray(QStringLiteral("2Img"), "abc", "", 1, 1, 16, 0);   // refused: no such depth
    pdf.StartPage();
    pdf.DrawImg(QStringLiteral("1Img"), 1, 25, 4, 2);
    pdf.EndPage();
    pdf.ClosePDFFile();
    const QByteArray file = readBytes(writerPath);
    EXPECT_TRUE(file.contains("/Height 2\r/Filter /ASCII85Decode\r\n/BitsPerComponent 8\r/ColorSpace [/Indexed /DeviceGray 255 7 0 R]"));
    // 256 bytes are 64 groups of four, or 64 * 5 = 320 characters, and the end mark adds two. One
    // byte per entry shows that the palette was reduced to grey; in colour it would need three.
    EXPECT_TRUE(file.contains("<</Filter /ASCII85Decode\r/Length 322 >>"));   // 256 grey levels in base 85
    EXPECT_FALSE(file.contains("/2Img"));
    EXPECT_EQ(errors.size(), 1U);
    EXPECT_TRUE(passesQpdfCheck(writerPath));
}

} // namespace
} // namespace pdftest
