// Numbers and text as they are written into the file.
#include "pdf/pdfnumber.h"
#include "pdf/winansi.h"

#include <QString>
#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(PdfNumbers, ThreeDecimalsPlainNotation)
{
    // Trailing zeros and a bare point are dropped, and a value rounded to nothing loses its sign:
    // -0.0001 gives "0". The float 595.2f is not exactly 595.2 once widened to double, yet three
    // decimals hide the difference. 999.9996 rounds up through all its digits to "1000".
    const std::pair<double, const char*> cases[] = {
        {595.2f, "595.2"}, {842, "842"}, {56.6929, "56.693"}, {0.5, "0.5"}, {-0.5, "-0.5"},
        {-0.0001, "0"},    {0, "0"},     {1e-9, "0"},         {123456789.125, "123456789.125"},
        {0.878431, "0.878"}, {-2.8346, "-2.835"}, {1e17, "100000000000000000"},
        // Either side of the parts of a thousand, where short numbers take their own road.
        {0.001, "0.001"}, {-0.04, "-0.04"}, {0.1, "0.1"}, {12.3, "12.3"}, {999.999, "999.999"},
        {999.9996, "1000"}, {1000.05, "1000.05"}, {-1234.5, "-1234.5"}, {1e6 + 0.007, "1000000.007"},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(pdf::formatNumber(value, 3), expected) << value;
}

TEST(PdfNumbers, TiesGoToTheEvenDigit)
{
    // These values are exact in binary, so they are true ties and not near misses. 0.0625 lies
    // midway between 0.062 and 0.063 and goes to the even 2.
    EXPECT_EQ(pdf::formatNumber(0.5, 0), "0");
    EXPECT_EQ(pdf::formatNumber(1.5, 0), "2");
    EXPECT_EQ(pdf::formatNumber(2.5, 0), "2");
    EXPECT_EQ(pdf::formatNumber(-2.5, 0), "-2");
    EXPECT_EQ(pdf::formatNumber(0.0625, 3), "0.062");
}

TEST(PdfNumbers, PointWhateverTheLocale)
{
    // setlocale returns null when the locale is not installed. The number is then checked under
    // the locale in force, and there is nothing to put back.
    const char* italian = std::setlocale(LC_ALL, "it_IT.UTF-8");
    EXPECT_EQ(pdf::formatNumber(1234.5678, 3), "1234.568");
    if (italian)
        std::setlocale(LC_ALL, "C");
}

TEST(PdfNumbers, NotFiniteIsZero)
{
    // PDF has no notation for infinity or NaN, so a plain 0 keeps the file readable.
    EXPECT_EQ(pdf::formatNumber(std::numeric_limits<double>::infinity(), 3), "0");
    EXPECT_EQ(pdf::formatNumber(std::numeric_limits<double>::quiet_NaN(), 3), "0");
}

TEST(WinAnsi, CodePageBytesAndQuestionMarkForTheRest)
{
    EXPECT_EQ(pdf::toWinAnsi(u"àèéìòù"), "\xE0\xE8\xE9\xEC\xF2\xF9");
    EXPECT_EQ(pdf::toWinAnsi(u"€ – — • ’"), "\x80 \x96 \x97 \x95 \x92");
    // The literal is split because a hexadecimal escape takes in every hex digit after it: without
    // the break, "d" would become part of \xF3.
    EXPECT_EQ(pdf::toWinAnsi(u"Łódź"), "?\xF3" "d?");
    EXPECT_EQ(pdf::toWinAnsi(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), "a?b");   // one character, one "?"
    EXPECT_EQ(pdf::toWinAnsi(u"\u0081\u0090"), "??");                            // no character at 129 and 144
    EXPECT_EQ(pdf::toWinAnsi(u"\u018D\u20AC"), "?\x80");                        // the first shares the look-up slot of "€"
    EXPECT_EQ(pdf::toWinAnsi(u"\r\n\t"), "\r\n\t");
}

} // namespace
