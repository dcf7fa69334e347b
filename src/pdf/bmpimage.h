#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pdf {

// A picture as the image object is written from it: rows bottom-up as the BMP
// file keeps them; samples red, green, blue (or one grey level) per pixel for
// 24 bits, packed palette indices for 1, 4 and 8 bits with the palette as
// red, green, blue (or one grey level) per entry.
struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t bits = 0;
    std::string samples;
    std::string palette;
};

enum class BmpResult {
    Decoded,
    NotBmp,        // empty, or not starting with "BM"
    Unsupported,   // a BMP of a kind the writer does not read: refused as a whole
};

// Reads an uncompressed, bottom-up BMP with the 40-byte information header and
// 1, 4, 8 or 24 bits per pixel. A file that ends before its palette or pixel
// rows raises vb::Error 62.
BmpResult decodeBmp(std::string_view file, bool grey, DecodedImage& image);

// The grey level of a colour: 0.33 red + 0.59 green + 0.11 blue, rounded (a
// half to the even neighbour), at most 255.
std::uint8_t greyLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The ASCII base-85 text of the bytes, ending with "~>".
std::string toAscii85(std::string_view bytes);

} // namespace pdf
