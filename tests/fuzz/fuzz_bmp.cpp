// The BMP reader of the PDF writer on any file, in colour and in grey.
#include "fuzzinput.h"

#include "pdf/bmpimage.h"
#include "platform/vb/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const bool grey : {false, true}) {
        pdf::DecodedImage image;
        try {
            if (pdf::decodeBmp(file, grey, image) == pdf::BmpResult::Decoded) {
                FUZZ_REQUIRE(image.width > 0 && image.height > 0);
                pdf::toAscii85(image.samples);
                pdf::toAscii85(image.palette);
            }
        } catch (const vb::Error&) {
            // A file that ends early: the error the program reports.
        }
    }
    return 0;
}
