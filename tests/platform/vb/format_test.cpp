/*
 * Checks vb::Format with tables of value, pattern and expected text, run by one helper. In a
 * pattern the comma groups thousands and the point marks decimals, but the result is written the
 * Italian way, with the two swapped. Text values are read as numbers or dates if they can be and
 * otherwise come back unchanged, while Null gives an empty text.
 */
#include "platform/vb/format.h"

#include <gtest/gtest.h>

using vb::Variant;

namespace {

struct FormatCase {
    Variant value;
    const char* pattern;
    const char* expected;
};

void expectFormats(std::initializer_list<FormatCase> cases)
{
    // EXPECT lets the remaining rows run after a failure, and the message names the row by its
    // pattern and value.
    for (const FormatCase& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.pattern << " with " << qPrintable(c.value.isNull() ? QStringLiteral("Null") : vb::CStr(c.value));
}

// Without a time the value is midnight, which "General Date" writes as the day alone.
Variant at(int day, int month, int year, int hour = 0, int minute = 0, int second = 0)
{
    return Variant(vb::Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second))));
}

} // namespace

// Halves round away from zero here, unlike in Round: 1234567890.125 gives ,13 where half-to-even
// would give ,12. A negative value that rounds to zero loses its sign.
TEST(Format, NumbersWithItalianSeparators)
{
    // "0" pads with zeros, while "#" writes nothing for zero. A final comma divides by 1000, so
    // 1234567 becomes 1.235, and "%" multiplies by 100. A second section takes negative values
    // without their minus sign, and a third takes zero.
    expectFormats({
        {Variant(1234.5), "#,##0.00", "1.234,50"},
        {Variant(-5), "#,##0.00", "-5,00"},
        {Variant(0), "#,##0.00", "0,00"},
        {Variant(1234567890.125), "#,##0.00", "1.234.567.890,13"},
        {Variant(999.995), "#,##0.00", "1.000,00"},
        {Variant(2.675), "0.00", "2,68"},
        {Variant(-0.004), "#,##0.00", "0,00"},
        {Variant(0.5), "0.00", "0,50"},
        {Variant(12), "0000", "0012"},
        {Variant(123456), "0000", "123456"},
        {Variant(5), "00", "05"},
        {Variant(0), "#", ""},
        {Variant(42.6), "#", "43"},
        {Variant(vb::Currency::fromRaw(123456789)), "#,##0.00", "12.345,68"},
        {Variant(true), "0", "-1"},
        {Variant(1.5), "0.0#", "1,5"},
        {Variant(1.567), "0.0#", "1,57"},
        {Variant(0.256), "0%", "26%"},
        {Variant(1234567), "#,##0,", "1.235"},
        {Variant(-3), "0.00;(0.00)", "(3,00)"},
        {Variant(0), "0.00;(0.00);\"zero\"", "zero"},
        {Variant(7), "\"N. \"000", "N. 007"},
    });
}

TEST(Format, TextInANumberPattern)
{
    expectFormats({
        {Variant(QStringLiteral("1.234,5")), "#,##0.00", "1.234,50"},
        {Variant(QStringLiteral("12,5")), "0.00", "12,50"},
        {Variant(QStringLiteral("abc")), "#,##0.00", "abc"},
        {Variant(QString()), "#,##0.00", ""},
        {Variant::null(), "#,##0.00", ""},
        {Variant(), "0.00", ""},
    });
}

TEST(Format, DatePatterns)
{
    // Day, month, hour, minute and second all differ, so a mix-up between fields shows in the
    // text.
    const Variant moment = at(5, 3, 2024, 9, 7, 4);
    // "m" is the month unless it follows the hours, so "mm" gives 03 in "dd/mm/yyyy" but 07 in
    // "HH:mm:ss"; "n" stands for minutes. An AM/PM or a/p mark switches to the 12-hour clock,
    // turning 21:30 into 9:30 p.
    expectFormats({
        {moment, "dd/MM/yyyy", "05/03/2024"},
        {moment, "dd/mm/yyyy", "05/03/2024"},
        {moment, "d/m/yy", "5/3/24"},
        {moment, "yyyyMMdd", "20240305"},
        {moment, "yyyyMMdd-hhnnss", "20240305-090704"},
        {moment, "dd/MM/yyyy Hh:Nn:Ss", "05/03/2024 09:07:04"},
        {moment, "dd/MM/yyyy   HH:mm:ss", "05/03/2024   09:07:04"},
        {moment, "mmmm", "marzo"},
        {moment, "mmmm yyyy", "marzo 2024"},
        {moment, "mmm", "mar"},
        {moment, "dddd d mmmm", "martedì 5 marzo"},
        {moment, "ddd", "mar"},
        {moment, "General Date", "05/03/2024 09:07:04"},
        {at(5, 3, 2024), "General Date", "05/03/2024"},
        {moment, "hh:mm AM/PM", "09:07 AM"},
        {at(5, 3, 2024, 21, 30), "h:nn a/p", "9:30 p"},
        {moment, "q\"° trimestre\"", "1° trimestre"},
        {moment, "ddddd", "05/03/2024"},
    });
}

TEST(Format, DatePatternReadsNumbersAndTexts)
{
    // 0.5 is noon on day 0: a day pattern writes 30/12/1899, but "General Date" leaves out day 0
    // and shows only the time.
    expectFormats({
        {Variant(45322.0), "dd/MM/yyyy", "31/01/2024"},
        // The day alone, whatever the time, the year written with four digits.
        {at(1, 2, 150, 23, 59, 59), "DD/MM/YYYY", "01/02/0150"},
        {at(1, 2, 150, 23, 59, 59), "General Date", "01/02/0150 23:59:59"},
        {Variant(-1.25), "dd/mm/yyyy", "29/12/1899"},
        {Variant(0.5), "dd/mm/yyyy", "30/12/1899"},
        {Variant(0.5), "General Date", "12:00:00"},
        {Variant(QStringLiteral("31/01/2024")), "yyyyMMdd", "20240131"},
        {Variant(QStringLiteral("non è una data")), "dd/MM/yyyy", "non è una data"},
        {Variant::null(), "dd/MM/yyyy", ""},
        {Variant(QStringLiteral("12:30")), "General Date", "12:30:00"},
        {Variant(QStringLiteral("testo")), "General Date", "testo"},
    });
}

TEST(Format, WithoutPatternWritesAsCStr)
{
    expectFormats({
        {Variant(1234.5), "", "1234,5"},
        {Variant(true), "", "Vero"},
        {at(31, 1, 2024), "", "31/01/2024"},
        {Variant::null(), "", ""},
    });
}
