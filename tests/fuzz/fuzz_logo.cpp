// The check a logo file passes before it is stored. Input: the file's bytes.
// A file the check takes is a picture the document print draws: the PDF
// writer's reader decodes it, in colour and in grey, within the size limits.
#include "fuzzinput.h"

#include "pdf/bmpimage.h"
#include "platform/vb/error.h"
#include "printing/logos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> problem = printing::logoFileProblem(bytes);
    if (problem) {
        FUZZ_REQUIRE(!problem->isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(bytes.size() <= printing::MaxLogoBytes);
    const std::string_view file(bytes.constData(), std::size_t(bytes.size()));
    for (const bool grey : {false, true}) {
        pdf::DecodedImage image;
        try {
            FUZZ_REQUIRE(pdf::decodeBmp(file, grey, image) == pdf::BmpResult::Decoded);
        } catch (const vb::Error&) {
            FUZZ_REQUIRE(!"a logo taken by the check does not decode");
        }
        FUZZ_REQUIRE(image.width > 0 && image.height > 0);
        FUZZ_REQUIRE(image.width <= printing::MaxLogoSide && image.height <= printing::MaxLogoSide);
    }
    return 0;
}
