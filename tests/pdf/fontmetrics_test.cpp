// The built-in widths against the figures the fonts are known by.
#include "pdf/fontmetrics.h"

#include <gtest/gtest.h>

namespace {

using pdf::FontFamily;

// Expected widths of one character code, in thousandths of the font size. Arial has only two
// columns because its italic styles share the widths of the upright ones; Times needs all four.
struct TellingRow {
    int code;
    int arial;
    int arialBold;
    int times;
    int timesBold;
    int timesItalic;
    int timesBoldItalic;
};

// A sample, not the full tables: digits, wide and narrow letters, accented letters and signs above
// 127. Codes where the styles differ, such as 64 or 87, reveal a table stored under the wrong
// style.
const TellingRow TellingRows[] = {
    {32, 278, 278, 250, 250, 250, 250},      {48, 556, 556, 500, 500, 500, 500},
    {57, 556, 556, 500, 500, 500, 500},      {64, 1015, 975, 921, 930, 920, 832},
    {65, 667, 722, 722, 722, 611, 667},      {87, 944, 944, 944, 1000, 833, 889},
    {97, 556, 556, 444, 500, 500, 500},      {105, 222, 278, 278, 278, 278, 278},
    {109, 833, 889, 778, 833, 722, 778},     {127, 750, 750, 778, 778, 778, 778},
    {128, 556, 556, 500, 500, 500, 500},     {149, 350, 350, 350, 350, 350, 350},
    {150, 556, 556, 500, 500, 500, 500},     {151, 1000, 1000, 1000, 1000, 889, 1000},
    {160, 278, 278, 250, 250, 250, 250},     {175, 552, 552, 500, 500, 500, 500},
    {177, 549, 549, 549, 549, 549, 549},     {181, 576, 576, 576, 576, 576, 576},
    {224, 556, 556, 444, 500, 500, 500},     {232, 556, 556, 444, 444, 444, 444},
    {233, 556, 556, 444, 444, 444, 444},     {236, 278, 278, 278, 278, 278, 278},
    {242, 556, 611, 500, 500, 500, 500},     {247, 549, 549, 549, 549, 549, 549},
    {249, 556, 611, 500, 556, 500, 556},
};

// Looks up one width. The result of builtInMetrics is used without a check, so style must be 0 to
// 3; code indexes the table directly and must stay within 0 to 255.
int width(FontFamily family, int style, int code)
{
    return pdf::builtInMetrics(family, style)->Widths[static_cast<std::size_t>(code)];
}

// Styles are numbered 0 regular, 1 bold, 2 italic and 3 bold italic, so bit 0 stands for bold and
// bit 1 for italic.
TEST(BuiltInMetrics, TellingRowsOfArialAndTimes)
{
    for (const TellingRow& row : TellingRows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(width(FontFamily::Arial, 0, row.code), row.arial);
        // Style 2 is compared with the same column as style 0, and style 3 below with that of
        // style 1.
        EXPECT_EQ(width(FontFamily::Arial, 2, row.code), row.arial);
        EXPECT_EQ(width(FontFamily::Arial, 1, row.code), row.arialBold);
        EXPECT_EQ(width(FontFamily::Arial, 3, row.code), row.arialBold);
        EXPECT_EQ(width(FontFamily::TimesNewRoman, 0, row.code), row.times);
        EXPECT_EQ(width(FontFamily::TimesNewRoman, 1, row.code), row.timesBold);
        EXPECT_EQ(width(FontFamily::TimesNewRoman, 2, row.code), row.timesItalic);
        EXPECT_EQ(width(FontFamily::TimesNewRoman, 3, row.code), row.timesBoldItalic);
    }
    // Codes that stand for no printable character in the Windows Latin alphabet. They still carry
    // a width, one shared by all of them: 750 in regular Arial, 778 in bold Times.
    for (int code : {127, 129, 141, 143, 144, 157}) {
        EXPECT_EQ(width(FontFamily::Arial, 0, code), 750) << code;
        EXPECT_EQ(width(FontFamily::TimesNewRoman, 1, code), 778) << code;
    }
}

// Symbol has one set of widths, so each pair is checked against all four styles. Its table begins
// at code 30 and not 32, which is why 30 and 31 are listed with a width of their own.
TEST(BuiltInMetrics, TellingRowsOfSymbol)
{
    const std::pair<int, int> rows[] = {{30, 600},  {31, 600},   {32, 250},  {33, 333},  {34, 713},  {48, 500},
                                        {57, 500},  {65, 722},   {71, 603},  {97, 631},  {112, 549}, {127, 600},
                                        {160, 600}, {161, 620},  {165, 713}, {190, 1000}, {215, 250}, {240, 600},
                                        {254, 494}, {255, 600}};
    for (int style = 0; style < 4; ++style)
        for (auto [code, expected] : rows)
            EXPECT_EQ(width(FontFamily::Symbol, style, code), expected) << code;
}

// Checks that the parts of a record agree with each other: the name, the range of codes, the
// widths, and the descriptor text, which repeats the missing width and so has to be kept in step
// with the number.
TEST(BuiltInMetrics, RecordsOfEveryFamilyAndStyle)
{
    struct Family {
        FontFamily family;
        const char* base;
        int firstChar;
        // Indexed by style. Only Arial varies: 272, 311, 259 and 311.
        int missing[4];
    };
    const Family families[] = {{FontFamily::CourierNew, "CourierNew", 32, {600, 600, 600, 600}},
                               {FontFamily::TimesNewRoman, "TimesNewRoman", 32, {333, 333, 333, 333}},
                               {FontFamily::Symbol, "Symbol", 30, {332, 332, 332, 332}},
                               {FontFamily::Arial, "Arial", 32, {272, 311, 259, 311}}};
    // Indexed by style and appended to the base name, so TimesNewRoman in style 3 is expected as
    // TimesNewRoman,BoldItalic. The regular style adds nothing.
    const char* suffix[] = {"", ",Bold", ",Italic", ",BoldItalic"};
    for (const Family& f : families) {
        for (int style = 0; style < 4; ++style) {
            SCOPED_TRACE(std::string(f.base) + suffix[style]);
            const FontMetrics m = *pdf::builtInMetrics(f.family, style);
            EXPECT_EQ(m.BaseFont, std::string(f.base) + suffix[style]);
            EXPECT_EQ(m.FirstChar, f.firstChar);
            EXPECT_EQ(m.LastChar, 255);
            EXPECT_EQ(m.MissingWidth, f.missing[style]);
            // The blank after the number matters: without it a width of 33 would also be found in
            // a descriptor that says 333.
            EXPECT_NE(m.FontDescriptor.find("/MissingWidth " + std::to_string(m.MissingWidth) + " "), std::string::npos);
            // Searching backwards from position 0 can match only there, so this means that the
            // descriptor starts with Flags.
            EXPECT_EQ(m.FontDescriptor.rfind("/Flags ", 0), 0U);
            // Codes below the first character must be 0. The loop starts at 1, so entry 0 is left
            // unchecked.
            for (int code = 1; code < f.firstChar; ++code)
                EXPECT_EQ(m.Widths[static_cast<std::size_t>(code)], 0) << code;
            // From the first character up to 255 there may be no gaps: a forgotten entry would
            // read as 0 and make characters overlap.
            for (int code = f.firstChar; code <= 255; ++code) {
                EXPECT_GT(m.Widths[static_cast<std::size_t>(code)], 0) << code;
                if (f.family == FontFamily::CourierNew) {
                    // Courier is monospaced, so one figure holds for its whole range.
                    EXPECT_EQ(m.Widths[static_cast<std::size_t>(code)], 600);
                }
            }
        }
    }
    // The descriptors are free text, so a few known fragments are compared literally, spacing
    // included.
    const FontMetrics timesBold = *pdf::builtInMetrics(FontFamily::TimesNewRoman, 1);
    EXPECT_NE(timesBold.FontDescriptor.find("/FontBBox [-250 -216 1201 1000] "), std::string::npos);
    EXPECT_NE(timesBold.FontDescriptor.find("/MaxWidth 1001 /AvgWidth 401"), std::string::npos);
    const FontMetrics arial = *pdf::builtInMetrics(FontFamily::Arial, 0);
    EXPECT_NE(arial.FontDescriptor.find("[-250 -221 1190 1000] "), std::string::npos);
    EXPECT_NE(arial.FontDescriptor.find("/Descent -212 "), std::string::npos);
}

// Other styles give an empty result instead of being clamped or masked; a mask would turn 4 into
// 0. Callers have to test the result before using it.
TEST(BuiltInMetrics, StyleOutsideTheFourGivesNothing)
{
    EXPECT_FALSE(pdf::builtInMetrics(FontFamily::Arial, 4));
    EXPECT_FALSE(pdf::builtInMetrics(FontFamily::Symbol, -1));
}

// Blanks and case are ignored, but the rest of the name must match in full. Courier without New is
// therefore not recognised and gets Arial, like Verdana or any other unknown name.
TEST(BuiltInMetrics, FamilyChosenByNameWithoutBlanksOrCase)
{
    EXPECT_EQ(pdf::familyOf(u"Times New Roman"), FontFamily::TimesNewRoman);
    EXPECT_EQ(pdf::familyOf(u"times new roman"), FontFamily::TimesNewRoman);
    EXPECT_EQ(pdf::familyOf(u"TimesNewRoman"), FontFamily::TimesNewRoman);
    EXPECT_EQ(pdf::familyOf(u"Courier New"), FontFamily::CourierNew);
    EXPECT_EQ(pdf::familyOf(u"Courier"), FontFamily::Arial);
    EXPECT_EQ(pdf::familyOf(u"symbol"), FontFamily::Symbol);
    EXPECT_EQ(pdf::familyOf(u"Verdana"), FontFamily::Arial);
}

} // namespace
