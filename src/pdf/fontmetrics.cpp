/*
 * Builds the complete metrics of a font that is named but not embedded, from constant tables. A
 * free-form name goes through familyOf to one of four families, and builtInMetrics then joins that
 * family's constants with a width table into one FontMetrics returned by value. The style number
 * is the shared key: it picks the name suffix, the missing width, the descriptor text and, for
 * Times New Roman and Arial, the width table. Only builtInMetrics checks its range, so the helpers
 * rely on being called after that check.
 */
#include "pdf/fontmetrics.h"

#include "pdf/fontwidths.h"

#include <QString>
#include <span>

namespace pdf {
namespace {

// Indexed by style and appended straight to the base name, comma included: Arial in style 3
// becomes "Arial,BoldItalic".
constexpr std::array<const char*, 4> StyleSuffix = {"", ",Bold", ",Italic", ",BoldItalic"};

// What sets one family apart besides its widths. Both outer arrays are indexed by style, so their
// order must stay regular, bold, italic, bold italic.
struct FamilyConstants {
    const char* baseName;
    // Also the code that the first entry of the family's width table belongs to. Changing it
    // without the table shifts each width to another character.
    std::uint8_t firstChar;
    // Used for measuring, while the descriptor text carries the same figure as /MissingWidth for
    // the viewer. The two must be changed together.
    std::array<std::int32_t, 4> missingWidth;
    // Five pieces per style, joined without a separator, which is why each piece but the last ends
    // in a blank.
    std::array<std::array<const char*, 5>, 4> descriptor;
};

// Within a family the /Flags value follows the style: bold adds 16384 and italic adds 64. Here
// that gives 34, 34 + 16384 = 16418, 34 + 64 = 98 and 34 + 16384 + 64 = 16482.
const FamilyConstants CourierNew = {
    "CourierNew", 32, {600, 600, 600, 600},
    {{{"/Flags 34 /FontBBox [-250 -300 720 1000] ", "/MissingWidth 600 /StemV 109 ",
       "/StemH 109 /ItalicAngle 0 /CapHeight 833 /XHeight 417 ", "/Ascent 833 /Descent -300 /Leading 133 ",
       "/MaxWidth 600 /AvgWidth 600"},
      {"/Flags 16418 /FontBBox [-250 -300 720 1000] ", "/MissingWidth 600 /StemV 191 ",
       "/StemH 191 /ItalicAngle 0 /CapHeight 833 /XHeight 417 ", "/Ascent 833 /Descent -300 /Leading 133 ",
       "/MaxWidth 600 /AvgWidth 600"},
      {"/Flags 98 /FontBBox [-250 -300 720 1000] ", "/MissingWidth 600 /StemV 109 ",
       "/StemH 109 /ItalicAngle -11 /CapHeight 833 /XHeight 417 ", "/Ascent 833 /Descent -300 /Leading 133 ",
       "/MaxWidth 600 /AvgWidth 600"},
      {"/Flags 16482 /FontBBox [-250 -300 720 1000] ", "/MissingWidth 600 /StemV 191 ",
       "/StemH 191 /ItalicAngle -11 /CapHeight 833 /XHeight 417 ", "/Ascent 833 /Descent -300 /Leading 133 ",
       "/MaxWidth 600 /AvgWidth 600"}}},
};

const FamilyConstants TimesNewRoman = {
    "TimesNewRoman", 32, {333, 333, 333, 333},
    {{{"/Flags 34 /FontBBox [-250 -216 1200 1000] ", "/MissingWidth 333 /StemV 73 ",
       "/StemH 73 /ItalicAngle 0 /CapHeight 891 /XHeight 446 ", "/Ascent 891 /Descent -216 /Leading 149 ",
       "/MaxWidth 1000 /AvgWidth 401"},
      {"/Flags 16418 /FontBBox [-250 -216 1201 1000] ", "/MissingWidth 333 /StemV 136 ",
       "/StemH 136 /ItalicAngle 0 /CapHeight 891 /XHeight 446 ", "/Ascent 891 /Descent -216 /Leading 149 ",
       "/MaxWidth 1001 /AvgWidth 401"},
      {"/Flags 98 /FontBBox [-250 -216 1200 1000] ", "/MissingWidth 333 /StemV 73 ",
       "/StemH 73 /ItalicAngle -11 /CapHeight 891 /XHeight 446 ", "/Ascent 891 /Descent -216 /Leading 149 ",
       "/MaxWidth 1000 /AvgWidth 402"},
      {"/Flags 16482 /FontBBox [-250 -216 1200 1000] ", "/MissingWidth 333 /StemV 131 ",
       "/StemH 131 /ItalicAngle -11 /CapHeight 891 /XHeight 446 ", "/Ascent 891 /Descent -216 /Leading 149 ",
       "/MaxWidth 1000 /AvgWidth 412"}}},
};

// The one family starting at code 30, so its width table holds 255 - 30 + 1 = 226 entries where
// the others hold 224.
const FamilyConstants Symbol = {
    "Symbol", 30, {332, 332, 332, 332},
    {{{"/Flags 6 /FontBBox [-250 -220 1246 1005] ", "/MissingWidth 332 /StemV 109 ",
       "/StemH 109 /ItalicAngle 0 /CapHeight 1005 /XHeight 503 ", "/Ascent 1005 /Descent -220 /Leading 225 ",
       "/MaxWidth 1038 /AvgWidth 601"},
      {"/Flags 16390 /FontBBox [-250 -220 1246 1005] ", "/MissingWidth 332 /StemV 191 ",
       "/StemH 191 /ItalicAngle 0 /CapHeight 1005 /XHeight 503 ", "/Ascent 1005 /Descent -220 /Leading 225 ",
       "/MaxWidth 1038 /AvgWidth 600"},
      {"/Flags 70 /FontBBox [-250 -220 1246 1005] ", "/MissingWidth 332 /StemV 109 ",
       "/StemH 109 /ItalicAngle -11 /CapHeight 1005 /XHeight 503 ", "/Ascent 1005 /Descent -220 /Leading 225 ",
       "/MaxWidth 1038 /AvgWidth 600"},
      {"/Flags 16454 /FontBBox [-250 -220 1246 1005] ", "/MissingWidth 332 /StemV 191 ",
       "/StemH 191 /ItalicAngle -11 /CapHeight 1005 /XHeight 503 ", "/Ascent 1005 /Descent -220 /Leading 225 ",
       "/MaxWidth 1038 /AvgWidth 600"}}},
};

// The one family whose missing width changes with the style. Italic has its own, 259, although its
// character widths are those of the upright font.
const FamilyConstants Arial = {
    "Arial", 32, {272, 311, 259, 311},
    {{{"/Flags 32 /FontBBox [-250 -221 1190 1000] ", "/MissingWidth 272 /StemV 80 ",
       "/StemH 80 /ItalicAngle 0 /CapHeight 905 /XHeight 453 ", "/Ascent 905 /Descent -212 /Leading 150 ",
       "/MaxWidth 992 /AvgWidth 441"},
      {"/Flags 16416 /FontBBox [-250 -212 1120 1000] ", "/MissingWidth 311 /StemV 153 ",
       "/StemH 153 /ItalicAngle 0 /CapHeight 905 /XHeight 453 ", "/Ascent 905 /Descent -212 /Leading 150 ",
       "/MaxWidth 933 /AvgWidth 479"},
      {"/Flags 96 /FontBBox [-250 -212 1134 1000] ", "/MissingWidth 259 /StemV 80 ",
       "/StemH 80 /ItalicAngle -11 /CapHeight 905 /XHeight 453 ", "/Ascent 905 /Descent -212 /Leading 150 ",
       "/MaxWidth 945 /AvgWidth 441"},
      {"/Flags 16480 /FontBBox [-250 -212 1120 1000] ", "/MissingWidth 311 /StemV 153 ",
       "/StemH 153 /ItalicAngle -11 /CapHeight 905 /XHeight 453 ", "/Ascent 905 /Descent -212 /Leading 150 ",
       "/MaxWidth 933 /AvgWidth 479"}}},
};

// Codes 32 to 255 make 224 entries. Having a real table lets Courier New pass through the same
// copying loop as the other families.
const std::array<std::int16_t, 224> CourierWidths = [] {
    std::array<std::int16_t, 224> widths{};
    widths.fill(600);
    return widths;
}();

const FamilyConstants& constantsOf(FontFamily family)
{
    switch (family) {
    case FontFamily::CourierNew: return CourierNew;
    case FontFamily::TimesNewRoman: return TimesNewRoman;
    case FontFamily::Symbol: return Symbol;
    case FontFamily::Arial: break;
    }
    // Arial is returned after the switch, so the function has a result on every path, even for a
    // value outside the enumerators.
    return Arial;
}

// Eight tables serve the sixteen pairs: italic Arial shares the upright
// widths, and every Courier New and Symbol style shares one table.
std::span<const std::int16_t> widthsOf(FontFamily family, int style)
{
    // A span lets tables of 224 and 226 entries share one return type. It only points at the
    // tables, which is fine because they live as long as the program.
    switch (family) {
    case FontFamily::CourierNew: return CourierWidths;
    case FontFamily::Symbol: return widths::Symbol;
    case FontFamily::TimesNewRoman: {
        // Pointers in style order, so that choosing a table copies no widths.
        static const std::array<const std::array<std::int16_t, 224>*, 4> times = {
            &widths::TimesRegular, &widths::TimesBold, &widths::TimesItalic, &widths::TimesBoldItalic};
        // Unchecked index: style must already be known to lie in 0..3.
        return *times[static_cast<std::size_t>(style)];
    }
    case FontFamily::Arial: break;
    }
    // Weight alone decides here: style 2 reads the same table as 0, and style 3 the same as 1.
    return style == 1 || style == 3 ? std::span<const std::int16_t>(widths::ArialBold)
                                    : std::span<const std::int16_t>(widths::ArialRegular);
}

} // namespace

FontFamily familyOf(QStringView name)
{
    // A view cannot be edited, so the name is copied before it is normalised.
    QString key = name.toString();
    key.remove(QLatin1Char(' '));
    key = key.toUpper();
    // The whole normalised name must match. "times new Roman" becomes TIMESNEWROMAN and is found,
    // but a name with a style suffix such as "Times New Roman,Bold" is not and ends as Arial.
    if (key == QLatin1String("TIMESNEWROMAN"))
        return FontFamily::TimesNewRoman;
    if (key == QLatin1String("COURIERNEW"))
        return FontFamily::CourierNew;
    if (key == QLatin1String("SYMBOL"))
        return FontFamily::Symbol;
    return FontFamily::Arial;
}

std::optional<FontMetrics> builtInMetrics(FontFamily family, int style)
{
    // Must come before anything is indexed by style, since neither the arrays nor widthsOf check
    // it.
    if (style < 0 || style > 3)
        return std::nullopt;
    const FamilyConstants& constants = constantsOf(family);
    const auto s = static_cast<std::size_t>(style);
    FontMetrics metrics;
    metrics.BaseFont = std::string(constants.baseName) + StyleSuffix[s];
    metrics.FirstChar = constants.firstChar;
    metrics.LastChar = 255;
    for (const char* piece : constants.descriptor[s])
        metrics.FontDescriptor += piece;
    metrics.MissingWidth = constants.missingWidth[s];
    const std::span<const std::int16_t> widths = widthsOf(family, style);
    // The counter is wider than LastChar on purpose: an 8-bit one would wrap from 255 to 0 and
    // never end the loop. For Symbol, code 30 reads entry 0 and code 255 entry 225; for the rest,
    // code 32 reads entry 0 and code 255 entry 223. Slots below FirstChar keep their initial 0.
    for (std::size_t code = metrics.FirstChar; code <= metrics.LastChar; ++code)
        metrics.Widths[code] = widths[code - metrics.FirstChar];
    return metrics;
}

} // namespace pdf
