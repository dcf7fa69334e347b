#pragma once

#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The metrics of one font the writer names without embedding it: what goes
// into its font dictionary and descriptor, and what text is measured with.
struct FontMetrics {
    std::string BaseFont;            // family base name plus the style suffix
    std::uint8_t FirstChar = 0;
    std::uint8_t LastChar = 0;
    std::string FontDescriptor;      // the descriptor entries from /Flags to /AvgWidth
    // Thousandths of the em per character code; slot 0 is never used (code 0
    // has no width) and slots outside FirstChar..LastChar hold 0.
    std::array<std::int32_t, 256> Widths{};
    std::int32_t MissingWidth = 0;
};

namespace pdf {

enum class FontFamily { CourierNew, TimesNewRoman, Symbol, Arial };

// The family a name selects: blanks removed and letter case ignored, Times New
// Roman, Courier New and Symbol are recognised and every other name is Arial.
FontFamily familyOf(QStringView name);

// The built-in metrics of a family in style 0 regular, 1 bold, 2 italic or
// 3 bold italic; nothing for any other style.
std::optional<FontMetrics> builtInMetrics(FontFamily family, int style);

} // namespace pdf
