// The parts of a document's VAT groups: rows of one rate told apart by
// description, deductible and non-deductible lines. Every part but the one
// that takes the rest is its own lines' amount and VAT rounded half up; the
// parts of a rate add up to the rate's amount and VAT as the document
// states them (its amount's VAT rounded once). Figures worked out in cents.

#include "core/vatparts.h"

#include <gtest/gtest.h>

namespace {

using Cents = long long;

struct Line {
    double amount;   // in euros, as stored
    double code;
    const char* part;
    bool nonDeductible;
};

std::string cents(vb::Currency amount)
{
    return std::to_string(amount.raw() / 100) + (amount.raw() % 100 ? "+" : "");
}

std::vector<core::PartLine> partLines(const std::vector<Line>& lines)
{
    std::vector<core::PartLine> out;
    for (const Line& line : lines)
        out.push_back(core::PartLine{vb::Variant(line.amount), vb::Variant(line.code), QString::fromUtf8(line.part),
                                     line.nonDeductible});
    return out;
}

// "code part amount vat" per part, amounts in cents.
std::vector<std::string> partsOf(const std::vector<Line>& lines)
{
    std::vector<std::string> texts;
    for (const core::VatPart& part : core::vatParts(partLines(lines)))
        texts.push_back(std::to_string(static_cast<long>(part.code)) + ' ' + part.part.toStdString() + ' '
                        + cents(part.amount) + ' ' + cents(part.vat));
    return texts;
}

TEST(VatParts, TheRowsOfOneRateShareTheRatesVatAsTheDocumentStatesIt)
{
    const struct {
        const char* what;
        std::vector<Line> lines;
        std::vector<std::string> parts;
    } cases[] = {
        // 5 cents at 10%: 0,5 cents of VAT, half up 1.
        {"one non-deductible line", {{0.05, 10, "10% indetraibile", true}}, {"10 10% indetraibile 5 1"}},
        // 10 cents at 10%: 1 cent; the non-deductible row its own 0,5 -> 1, the other the rest 0.
        {"two descriptions of one rate",
         {{0.05, 10, "10%", false}, {0.05, 10, "10% indetraibile", true}},
         {"10 10% 5 0", "10 10% indetraibile 5 1"}},
        // Both deductible: the first by name takes the rest.
        {"two deductible descriptions",
         {{0.05, 10, "10%", false}, {0.05, 10, "10% agevolata", false}},
         {"10 10% 5 0", "10 10% agevolata 5 1"}},
        // Both non-deductible: the first takes the rest.
        {"two non-deductible descriptions",
         {{0.05, 10, "A indetraibile", true}, {0.05, 10, "B indetraibile", true}},
         {"10 A indetraibile 5 0", "10 B indetraibile 5 1"}},
        // 22%: 75 + 25 = 100 cents, 22; the non-deductible 25 x 22% = 5,5 -> 6, the rest 16.
        // 10%: 25 cents, 2,5 -> 3.
        {"non-deductible lines at two rates",
         {{0.75, 22, "22%", false}, {0.25, 22, "22% ind.", true}, {0.25, 10, "10% ind.", true}},
         {"10 10% ind. 25 3", "22 22% 75 16", "22 22% ind. 25 6"}},
        // A line and a discount of one description add up before rounding:
        // 12,345 - 0,345 = 12,00 at 22% = 2,64; the other description 0,005 -> 1 cent, 0.
        {"a discount, a half cent of amount",
         {{12.345, 22, "22%", false}, {-0.345, 22, "22%", false}, {0.005, 22, "22% bis", false}},
         {"22 22% 1200 264", "22 22% bis 1 0"}},
        // Zero rates carry no VAT; a description line of no amount keeps its part.
        {"zero rates",
         {{30, 1001, "Esente art. 10", false}, {0, 1002, "Fuori campo", false}},
         {"1001 Esente art. 10 3000 0", "1002 Fuori campo 0 0"}},
        {"the zero code", {{5, 0, "", false}}, {"0  500 0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(partsOf(c.lines), c.parts) << c.what;

    const std::vector<core::PartLine> unrated{{vb::Variant(5.0), vb::Variant(), QString(), false}};
    EXPECT_TRUE(core::vatParts(unrated).empty());
}

TEST(VatParts, TheNonDeductibleVatIsRoundedAndTheClassesAddExactly)
{
    struct ClassCase {
        const char* what;
        std::vector<core::ClassLine> lines;
        Cents nonTaxable, exempt, other, nonDeductible, nonDeductibleVat;
    };
    const auto line = [](double amount, double code, const char* kind) {
        return core::ClassLine{vb::Variant(amount), vb::Variant(code), QString::fromUtf8(kind)};
    };
    const ClassCase cases[] = {
        // 5 cents at 10%: 0,5 -> 1 cent, the document's whole VAT.
        {"one non-deductible line of 0,05", {line(0.05, 10, "D")}, 0, 0, 0, 5, 1},
        // 23,75 + 0,25 at 10% = 2,40 of VAT; the non-deductible 0,025 -> 0,03.
        {"a deductible and a non-deductible line", {line(23.75, 10, "I"), line(0.25, 10, "D")}, 0, 0, 0, 25, 3},
        // Rounded per rate, then added: 0,25 at 10% (3) + 0,25 at 22% (5,5 -> 6) = 9; rounded once 8,0 -> 8.
        {"non-deductible lines at two rates", {line(0.25, 10, "D"), line(0.25, 22, "d")}, 0, 0, 0, 50, 9},
        // Amounts of four decimals added before rounding: 0,0025 x 2 = 0,005 -> 1 cent.
        {"classes of half cents",
         {line(0.0025, 1001, "N"), line(0.0025, 1001, "N"), line(0.005, 1002, "E"), line(1.015, 0, ""), line(2, 22, "I")},
         1, 1, 102, 0, 0},
    };
    for (const ClassCase& c : cases) {
        const core::VatClasses classes = core::vatClasses(c.lines);
        EXPECT_EQ(classes.nonImponibile.raw(), c.nonTaxable * 100) << c.what;
        EXPECT_EQ(classes.esente.raw(), c.exempt * 100) << c.what;
        EXPECT_EQ(classes.altro.raw(), c.other * 100) << c.what;
        EXPECT_EQ(classes.imponibileNonDetr.raw(), c.nonDeductible * 100) << c.what;
        EXPECT_EQ(classes.ivaNonDetr.raw(), c.nonDeductibleVat * 100) << c.what;
    }
}

} // namespace
