// Numbers typed in the Italian format, as every number box reads them.
// Input: the text. A text read as a number is made only of what the
// format allows, and the number written back in the format reads the same.
#include "fuzzinput.h"

#include "core/italiannumbers.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.nextText();
    const auto number = core::parseItalianNumber(text);
    if (!number)
        return 0;
    FUZZ_REQUIRE(std::isfinite(*number));
    for (const QChar c : text.trimmed())
        FUZZ_REQUIRE((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'-' || c == u'+');
    // Written back with grouping and two decimals, it reads as the number
    // rounded to the cent (where a double still holds the cents).
    if (std::fabs(*number) < 1e12) {
        const QString written = vb::Format(vb::Variant(*number), QStringLiteral("#,##0.00"));
        const auto again = core::parseItalianNumber(written);
        FUZZ_REQUIRE(again.has_value());
        FUZZ_REQUIRE(std::fabs(*again - *number) <= 0.005 + 1e-9 * std::fabs(*number));
    }
    return 0;
}
