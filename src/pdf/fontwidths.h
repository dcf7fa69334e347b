#pragma once

#include <array>
#include <cstdint>

// The width tables of the fonts the writer names but never embeds, generated
// once from metric-compatible fonts by scripts/gen_font_metrics.py. Courier New
// needs no table: every one of its characters is 600 wide.
namespace pdf::widths {

extern const std::array<std::int16_t, 224> ArialRegular;     // codes 32..255, also Arial italic
extern const std::array<std::int16_t, 224> ArialBold;        // codes 32..255, also Arial bold italic
extern const std::array<std::int16_t, 224> TimesRegular;     // codes 32..255
extern const std::array<std::int16_t, 224> TimesBold;
extern const std::array<std::int16_t, 224> TimesItalic;
extern const std::array<std::int16_t, 224> TimesBoldItalic;
extern const std::array<std::int16_t, 226> Symbol;           // codes 30..255

} // namespace pdf::widths
