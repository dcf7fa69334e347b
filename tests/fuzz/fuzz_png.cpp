// The decoder of the program's own PNG pictures on any bytes: a picture of
// some size or none, whatever the chunks say about themselves.
#include "fuzzinput.h"

#include "platform/widgets/pngpicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage picture = widgets::decodePng(bytes);
    if (!picture.isNull())
        FUZZ_REQUIRE(picture.width() > 0 && picture.height() > 0);
    return 0;
}
