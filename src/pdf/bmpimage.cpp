/*
 * Turns the bytes of a BMP file into the sample and palette strings of a DecodedImage, and writes
 * bytes as ASCII base-85 text. decodeBmp checks the signature, the length of the headers and the
 * kind of BMP in that order, and only then lets readPalette and readRows append to the image. Each
 * of the two checks the file's length before it reads, since the byte helpers do no checking.
 * Unusable kinds come back as a result code, files cut short as an exception.
 */
#include "pdf/bmpimage.h"

#include "platform/vb/error.h"

namespace pdf {
namespace {

constexpr long InputPastEndOfFile = 62;
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// Reads four bytes, lowest first; 0x36, 0x04, 0, 0 give 0x436 = 1078. Each char is made unsigned
// first, or a byte above 127 could spread its sign over the higher bits, and the top byte is
// widened before the shift so that it does not overflow an int. The caller guarantees that at + 3
// is inside the data.
std::uint32_t u32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8
           | static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

[[noreturn]] void raiseTruncated()
{
    throw vb::Error(InputPastEndOfFile, QStringLiteral("Input oltre la fine del file"));
}

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;

    // Two to the power of the depth: 2, 16 or 256 entries. The shift is only valid for small
    // depths, which is why isSupported tests knownDepth before it calls this.
    std::uint32_t paletteEntries() const { return bits == 24 ? 0 : 1U << bits; }

    bool isSupported() const
    {
        const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 24;
        // A negative height marks rows stored top-down and is refused, as are shortened palettes.
        // readPalette can therefore count on the full number of entries, and readRows on positive
        // sizes.
        return infoSize == InfoHeaderSize && compression == 0 && knownDepth && width > 0 && height > 0
               && (bits == 24 || coloursUsed == 0 || coloursUsed == paletteEntries());
    }
};

BmpHeader readHeader(std::string_view file)
{
    // The offsets count from the start of the file, so the information header's fields begin at
    // 14. The last read ends at byte 49, inside the 54 bytes decodeBmp has checked for.
    BmpHeader h;
    h.pixelOffset = u32(file, 10);
    h.infoSize = u32(file, 14);
    h.width = static_cast<std::int32_t>(u32(file, 18));
    h.height = static_cast<std::int32_t>(u32(file, 22));
    h.bits = u16(file, 28);
    h.compression = u32(file, 30);
    h.coloursUsed = u32(file, 46);
    return h;
}

void readPalette(std::string_view file, const BmpHeader& h, bool grey, DecodedImage& image)
{
    const std::size_t start = FileHeaderSize + InfoHeaderSize;
    // Entries take four bytes in the file, and the fourth is skipped. At 8 bits the file must hold
    // at least 54 + 4 * 256 = 1078 bytes.
    if (file.size() < start + 4 * std::size_t{h.paletteEntries()})
        raiseTruncated();
    for (std::size_t i = 0; i < h.paletteEntries(); ++i) {
        const auto blue = static_cast<std::uint8_t>(file[start + 4 * i]);
        const auto green = static_cast<std::uint8_t>(file[start + 4 * i + 1]);
        const auto red = static_cast<std::uint8_t>(file[start + 4 * i + 2]);
        if (grey) {
            image.palette += static_cast<char>(greyLevel(red, green, blue));
        } else {
            image.palette += static_cast<char>(red);
            image.palette += static_cast<char>(green);
            image.palette += static_cast<char>(blue);
        }
    }
}

void readRows(std::string_view file, const BmpHeader& h, bool grey, DecodedImage& image)
{
    // Rows are padded to a multiple of four bytes: stride is the distance between rows, used the
    // part with pixels. Five pixels of 24 bits are 120 bits, so stride is 16, used is 15, and one
    // byte of padding is left out. The arithmetic is in 64 bits because width times depth can
    // exceed 32.
    const std::uint64_t rowBits = std::uint64_t{h.bits} * static_cast<std::uint64_t>(h.width);
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t used = (rowBits + 7) / 8;
    const std::uint64_t rows = static_cast<std::uint64_t>(h.height);
    // The offset is tested first, since the subtraction is unsigned and would wrap around if the
    // offset lay past the end. The padding of the last row must be present too.
    if (h.pixelOffset > file.size() || stride * rows > file.size() - h.pixelOffset)
        raiseTruncated();
    image.samples.reserve(grey && h.bits == 24 ? used / 3 * rows : used * rows);
    for (std::uint64_t row = 0; row < rows; ++row) {
        const std::string_view pixels = file.substr(h.pixelOffset + row * stride, used);
        // Palette indices stay packed as in the file, so only the padding is cut off.
        if (h.bits != 24) {
            image.samples.append(pixels);
            continue;
        }
        for (std::size_t p = 0; p + 2 < pixels.size(); p += 3) {
            const auto blue = static_cast<std::uint8_t>(pixels[p]);
            const auto green = static_cast<std::uint8_t>(pixels[p + 1]);
            const auto red = static_cast<std::uint8_t>(pixels[p + 2]);
            if (grey) {
                image.samples += static_cast<char>(greyLevel(red, green, blue));
            } else {
                image.samples += static_cast<char>(red);
                image.samples += static_cast<char>(green);
                image.samples += static_cast<char>(blue);
            }
        }
    }
}

} // namespace

std::uint8_t greyLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // In hundredths, so that a half is recognised exactly.
    const unsigned weighted = 33U * red + 59U * green + 11U * blue;
    // Blue 50 alone weighs 550, that is 5.5, and the odd 5 goes up to 6; blue 150 weighs 1650, and
    // 16.5 stays at the even 16. The weights add up to 103, so white comes to 263 and needs the
    // cap at 255.
    unsigned level = weighted / 100;
    const unsigned rest = weighted % 100;
    if (rest > 50 || (rest == 50 && level % 2 == 1))
        ++level;
    return static_cast<std::uint8_t>(level > 255 ? 255 : level);
}

BmpResult decodeBmp(std::string_view file, bool grey, DecodedImage& image)
{
    // Up to the reset below, image keeps its old content, so NotBmp and Unsupported leave it
    // unchanged. If the palette or the rows turn out to be cut short, the exception leaves it
    // partly filled.
    if (file.size() < 2 || file.substr(0, 2) != "BM")
        return BmpResult::NotBmp;
    // A file that starts with "BM" but is shorter than its headers raises the error instead of
    // returning NotBmp.
    if (file.size() < FileHeaderSize + InfoHeaderSize)
        raiseTruncated();
    const BmpHeader header = readHeader(file);
    if (!header.isSupported())
        return BmpResult::Unsupported;
    // readPalette and readRows only append, so remains of an earlier picture have to go first.
    image = DecodedImage{};
    image.width = header.width;
    image.height = header.height;
    image.bits = static_cast<std::uint8_t>(header.bits);
    if (header.bits != 24)
        readPalette(file, header, grey, image);
    readRows(file, header, grey, image);
    return BmpResult::Decoded;
}

std::string toAscii85(std::string_view bytes)
{
    std::string out;
    // Five characters for each full group, plus room for at most four of a partial group and the
    // two of the end mark.
    out.reserve(bytes.size() / 4 * 5 + 8);
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 24
                                    | static_cast<std::uint8_t>(bytes[i + 1]) << 16
                                    | static_cast<std::uint8_t>(bytes[i + 2]) << 8
                                    | static_cast<std::uint8_t>(bytes[i + 3]);
        // Four zero bytes have the short form z. It is used for full groups only; a partial group
        // of zeros is written out in digits.
        if (group == 0) {
            out += 'z';
            continue;
        }
        char digits[5];
        std::uint32_t rest = group;
        // Division yields the lowest digit first, so the array is filled from the back. The bytes
        // 0, 0, 0, 1 give four times '!' and then '"'.
        for (int d = 4; d >= 0; --d) {
            digits[d] = static_cast<char>('!' + rest % 85);
            rest /= 85;
        }
        out.append(digits, 5);
    }
    // One to three remaining bytes are padded with zeros to four, and one digit more than there
    // were bytes is written, which is how a decoder learns their number. A single byte of value 1
    // makes 16777216, whose first two digits, 0 and 27, are kept.
    if (const std::size_t left = bytes.size() - i; left > 0) {
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k)
            group = group << 8 | (k < left ? static_cast<std::uint8_t>(bytes[i + k]) : 0U);
        char digits[5];
        for (int d = 4; d >= 0; --d) {
            digits[d] = static_cast<char>('!' + group % 85);
            group /= 85;
        }
        out.append(digits, left + 1);
    }
    out += "~>";
    return out;
}

} // namespace pdf
