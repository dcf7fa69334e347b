// Writing a line into its document's set of lines.

#include "documents/linesave.h"
#include "linesfixture.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>

namespace {

using documents::LineRecord;

// The order here is the order of the values in the joined strings that rowsOf returns, so a column
// added or moved changes the expected rows in the tests below.
const QStringList AllColumns = {"NRIGA", "ART_ID", "ALIAS", "DESCRIZIONE", "IVA", "DESCR_IVA",
                                "TIPO_IVA", "PREZZO", "QUANTITA", "SCONTO", "IMPORTO"};

// A line as the boxes show it, with thousands points and decimal commas. The amounts agree:
// 1.234,50 x 2 = 2.469,00, less 10% (246,90) = 2.222,10. The quotes and the tab are there to show
// what writing does to them.
LineRecord record()
{
    LineRecord line;
    line.artId = QStringLiteral("X'; DROP TABLE ARTICOLI; --");
    line.alias = QStringLiteral("AL\"1");
    line.descrizione = QStringLiteral("Vite\tda 5");
    line.iva = QStringLiteral("20%");
    line.descrIva = QStringLiteral("20%");
    line.tipoIva = QStringLiteral("I");
    line.prezzo = QStringLiteral("1.234,50");
    line.quantita = QStringLiteral("2");
    line.sconto = QStringLiteral("10,00");
    line.imponibile = QStringLiteral("2.222,10");
    return line;
}

class LineSaveTest : public LinesSandbox {};

// The next number is one above the highest in the set, not the count of lines: 1, 2 and 5 give 6,
// and an empty set gives 1.
TEST_F(LineSaveTest, NewLinesTakeTheNextNumber)
{
    documents::LineSet lines = linesOf(1);
    EXPECT_EQ(documents::TrovaNriga(lines), 1);
    for (long n : {1, 2, 5})
        addLine(1, n, QStringLiteral("20"));
    lines = linesOf(1);
    EXPECT_EQ(documents::TrovaNriga(lines), 6);
    // A deleted line's number is given again.
    documents::findLine(lines, 5);
    lines.deleteRecord();
    EXPECT_EQ(documents::TrovaNriga(lines), 3);
}

// Number 0 asks writeLine for a new line and any other number names the line to rewrite; either
// way it returns the number of the line written. The tab in the description is stored as a space,
// and the formatted amounts as plain numbers.
TEST_F(LineSaveTest, ANewLineIsWrittenAsTheBoxesShowIt)
{
    addLine(1, 1, QStringLiteral("4"));
    documents::LineSet lines = linesOf(1);
    EXPECT_EQ(documents::writeLine(lines, 0, record()), 2);
    EXPECT_EQ(rowsOf(lines, AllColumns).value(1),
              QStringLiteral("2|X'; DROP TABLE ARTICOLI; --|AL\"1|Vite da 5|20|20%|I|1234,5|2|10|2222,1"));

    // Empty boxes are Null; a line without rate has no rate description; an
    // empty quantity leaves the amount Null whatever the taxable box shows.
    LineRecord empty;
    empty.artId = QStringLiteral("100");
    empty.descrIva = QStringLiteral("20%");
    empty.imponibile = QStringLiteral("5,00");
    EXPECT_EQ(documents::writeLine(lines, 1, empty), 1);
    EXPECT_EQ(rowsOf(lines, AllColumns).value(0), QStringLiteral("1|100|NULL||NULL|NULL|NULL|NULL|NULL|NULL|NULL"));
    EXPECT_EQ(lines.recordCount(), 2);
    // The SQL inside the article code was kept as plain text, so the table still has its one row.
    EXPECT_EQ(count(QStringLiteral("ARTICOLI")), 1);
}

TEST_F(LineSaveTest, AFailedWriteLeavesTheSetAsItWas)
{
    addLine(1, 1, QStringLiteral("4"), QStringLiteral("KEEP"));
    // The highest number the column holds, so that the next new line would need 32768.
    addLine(1, 32767, QStringLiteral("4"));
    documents::LineSet lines = linesOf(1);
    const QStringList before = rowsOf(lines, AllColumns);

    struct Case {
        const char* name;
        long nriga;
        LineRecord line;
    };
    LineRecord badQuantity = record();
    badQuantity.quantita = QStringLiteral("1-2");
    LineRecord badPrice = record();
    badPrice.prezzo = QStringLiteral("abc");
    const Case cases[] = {
        {"a quantity that is no number, new line", 0, badQuantity},
        {"a price that is no number, existing line", 1, badPrice},
        {"a line number past the column's range", 0, record()},   // 32768 does not fit
        {"a line that is no longer there", 3, record()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(documents::writeLine(lines, c.nriga, c.line), vb::Error);
        EXPECT_EQ(rowsOf(lines, AllColumns), before);
        EXPECT_EQ(lines.recordCount(), 2);
    }
}

// What counts is the number of different rates: 4, 4, 10, 20 and 21 are four, and the line with
// Null adds none.
TEST_F(LineSaveTest, AtMostFourRatesPerDocument)
{
    for (auto [n, iva] : {std::pair{1, "4"}, {2, "4"}, {3, "10"}, {4, "20"}, {5, "21"}, {6, "NULL"}})
        addLine(1, n, QString::fromUtf8(iva));
    const documents::LineSet lines = linesOf(1);
    EXPECT_TRUE(documents::ControllaNumAliquote(lines));

    struct Case {
        long nriga;
        const char* iva;
        bool fits;
    } cases[] = {
        {0, "22%", false},
        {0, "10%", true},
        {0, "", true},       // a line without rate does not count
        {5, "22%", true},    // line 5 gives up its 21
        {1, "22%", false},   // line 2 keeps the 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(documents::fitsFourRates(lines, c.nriga, QString::fromUtf8(c.iva)), c.fits) << c.nriga << c.iva;

    // The zero-rate kinds count together as 0.
    addLine(2, 1, QStringLiteral("0"));
    addLine(2, 2, QStringLiteral("1001"));
    addLine(2, 3, QStringLiteral("4"));
    addLine(2, 4, QStringLiteral("10"));
    addLine(2, 5, QStringLiteral("20"));
    const documents::LineSet zeroes = linesOf(2);
    // The five stored values 0, 1001, 4, 10 and 20 make four rates, so one more line at 0% still
    // fits and one at 21% does not.
    EXPECT_TRUE(documents::ControllaNumAliquote(zeroes));
    EXPECT_TRUE(documents::fitsFourRates(zeroes, 0, QStringLiteral("0%")));
    EXPECT_FALSE(documents::fitsFourRates(zeroes, 0, QStringLiteral("21%")));
}

} // namespace
