// The runtime's conversions and patterns on any text: CDate, CDbl, CCur, Val,
// Format and Like. Input: the text, a NUL byte, a Format or Like pattern.
#include "fuzzinput.h"

#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace {

// Runs one conversion; its refusal (a vb::Error) is an answer, not a fault.
template <typename Body>
bool converts(Body&& body)
{
    try {
        body();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.nextText();
    const QString pattern = input.nextText();
    const vb::Variant value(text);

    const bool isNumber = vb::IsNumeric(value);
    const bool isDate = vb::IsDate(value);
    const bool asDouble = converts([&] { vb::CDbl(value); });
    const bool asDate = converts([&] { vb::CDate(value); });
    converts([&] { vb::CCur(value); });
    const double number = vb::Val(text);

    // What IsNumeric and IsDate promise, the conversions keep.
    FUZZ_REQUIRE(!isNumber || asDouble);
    FUZZ_REQUIRE(!isDate || asDate);

    converts([&] { vb::Format(value, pattern); });
    converts([&] { vb::Format(vb::Variant(number), pattern); });
    converts([&] { vb::Format(vb::Variant(vb::CDate(value)), pattern); });
    converts([&] { vb::Format(vb::Variant(vb::CCur(vb::Variant(number))), pattern); });
    converts([&] { vb::Like(text, pattern); });
    return 0;
}
